/*
 * Defaults that agree: 480x320 points at 2 pixels each make 960x640.
 */
#include "core/DisplayGlobals.h"

int g_nDFScreenWidth = 480;
int g_nDFScreenHeight = 320;
int g_nDFScreenPix = 2;
int nowScreenWidth = 960;
int nowScreenHeight = 640;
float nowRateW = 0.0f;
float nowRateH = 0.0f;
