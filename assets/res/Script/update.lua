-- Per-frame hook of the game scene.
function MainUpdate()
    return 0
end
