-- Per-frame hook of the game scene.
updateFrames = 0

function MainUpdate()
    updateFrames = updateFrames + 1
    return 0
end
