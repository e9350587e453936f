-- Hook of the server's script packet (group 50, command 125): five numbers.
scriptPackets = 0

function OnRecvPacket(a, b, c, d, e)
    scriptPackets = scriptPackets + 1
    return 0
end
