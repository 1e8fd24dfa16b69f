#pragma once

class CDib;

// A handheld application's icon as the conduit converted it: the pixels the Palm bitmap marks
// transparent are white in it, and an icon that marks none stands on white paper. Either way
// the background is the white that reaches the icon's edge; it is made fully transparent, so
// that the icon shows on any list background. White enclosed by the drawing stays white.
CDib WithClearBackground(const CDib& icon);

// The icon with its drawing (the pixels that are not fully transparent) moved to the middle of
// its square, rounding up and to the left. The conduit puts a bitmap at the top left of its
// square, so a Palm small icon (15 x 9) would otherwise sit at the top of its row.
CDib WithDrawingCentred(const CDib& icon);
