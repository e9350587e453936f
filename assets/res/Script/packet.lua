-- Hook of the server's script packet (group 50, command 125): five numbers, the first a kind.
-- Kind 1 greets the player by name with his level as a tip line.
scriptPackets = 0

function OnRecvPacket(kind, a, b, c, d)
    scriptPackets = scriptPackets + 1
    if kind == 1 then
        local me, menu = UserData:GetDefault(), MainMenu:GetDefault()
        if me and menu then
            menu:PopTipMsg(me:GetName() .. "，欢迎回来！当前等级 " .. me:GetLevel())
        end
    end
    return 0
end
