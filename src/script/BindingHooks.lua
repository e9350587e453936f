-- Generator hooks for game.pkg, run by tolua++ before it reads the package.
-- A bound function's "invalid 'self'" error names it as scripts call it, as its argument
-- error does, also for the functions the package renames with "@".
local scriptName
local supcode = classFunction.supcode
function classFunction:supcode(...)
    local outer = scriptName
    scriptName = self.lname
    supcode(self, ...)
    scriptName = outer
end

function output_error_hook(format, name)
    return string.format(format, scriptName or name)
end
