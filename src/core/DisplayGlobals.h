#pragma once

// Display state written once by the application delegate at launch; the values here are
// the ones before start-up runs.
extern int g_nDFScreenWidth;    // design width of the UI, engine points
extern int g_nDFScreenHeight;   // design height of the UI, engine points
extern int g_nDFScreenPix;      // interface pixels per engine point
extern int nowScreenWidth;      // frame width, pixels
extern int nowScreenHeight;     // frame height, pixels
extern float nowRateW;          // frame-to-design ratios; 0 = no scaling
extern float nowRateH;
