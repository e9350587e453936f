-- Hook of the server's script packet (group 50, command 125): five numbers.
function OnRecvPacket(a, b, c, d, e)
    return 0
end
