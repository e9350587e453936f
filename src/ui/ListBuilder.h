#pragma once

class DForm;
class CCtrlFrame;

// A list over a form: a frame at (x, y, w, h) whose parts copy the template component
// szBase with the named children, attached as the form's frame. Null (nothing attached)
// when the form or the template is missing; missing children are reported and left out.
CCtrlFrame* gfun_AttachList(DForm* pForm, int x, int y, int w, int h, const char* szBase, const char* const* pChildren,
                            int nChildren);
