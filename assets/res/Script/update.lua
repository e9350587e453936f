-- Per-frame hook of the game scene. It counts the frames in the world and follows the
-- player's gold and level from frame to frame: each change goes to the log.
updateFrames = 0
seenGold = nil
seenLevel = nil

function MainUpdate()
    updateFrames = updateFrames + 1
    local me = UserData:GetDefault()
    -- Nothing to follow until the player's own figure is on the map.
    if not me or not me:GetMyMapObj() then return 0 end
    local gold, level = me:GetMoney(), me:GetLevel()
    if seenGold ~= nil and gold ~= seenGold then
        print("gold " .. seenGold .. " -> " .. gold .. " at frame " .. updateFrames)
    end
    if seenLevel ~= nil and level ~= seenLevel then
        print("level " .. seenLevel .. " -> " .. level .. " at frame " .. updateFrames)
    end
    seenGold, seenLevel = gold, level
    return 0
end
