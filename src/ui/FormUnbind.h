#pragma once

class DForm;

// Every component of the form whose event carries pParam loses its event: a window or scene
// that goes away leaves no button of the process-long forms calling back into it.
void gfun_UnbindForm(DForm* pForm, const void* pParam);
