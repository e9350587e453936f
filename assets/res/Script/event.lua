-- Form and button hooks. The client calls OnFormOpen and OnFormClose with the form, and
-- OnClickButton with the form and the button, when they are defined here. Each form's
-- openings are counted and told to the log, so a run shows which windows a player used.
formOpens = 0
formOpensByName = {}

function OnFormOpen(form)
    formOpens = formOpens + 1
    local name = form and form:GetName() or "?"
    local times = (formOpensByName[name] or 0) + 1
    formOpensByName[name] = times
    print("form " .. name .. " opens, time " .. times .. " (" .. formOpens .. " openings in all)")
    return 0
end

function OnFormClose(form)
    return 0
end

function OnClickButton(form, button)
    return 0
end
