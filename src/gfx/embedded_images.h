#pragma once
// The seven pictures, compiled into the program as BMP files in byte arrays.
// The build generates their definitions from the art generator's output.

extern const unsigned char boardBmp[];
extern const unsigned int boardBmpSize;
extern const unsigned char titleBmp[];
extern const unsigned int titleBmpSize;
extern const unsigned char tilesBmp[];
extern const unsigned int tilesBmpSize;
extern const unsigned char rotateBmp[];
extern const unsigned int rotateBmpSize;
extern const unsigned char bannersBmp[];
extern const unsigned int bannersBmpSize;
extern const unsigned char menuCursorBmp[];
extern const unsigned int menuCursorBmpSize;
extern const unsigned char scoreBoardBmp[];
extern const unsigned int scoreBoardBmpSize;
