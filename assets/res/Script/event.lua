-- Form and button hooks. The client calls OnFormOpen and OnFormClose with the form, and
-- OnClickButton with the form and the button, when they are defined here.
formOpens = 0

function OnFormOpen(form)
    formOpens = formOpens + 1
    return 0
end

function OnFormClose(form)
    return 0
end

function OnClickButton(form, button)
    return 0
end
