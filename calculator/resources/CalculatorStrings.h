// String ids of the calculator engine's texts (English block; see Language for other blocks).
#pragma once

#define IDS_PEOPLE 363
#define IDS_PERSON 364
#define IDS_INVALID_KEY_TEXT 377
#define IDS_INVALID_KEY_CAPTION 378
#define IDS_DISPLAY_TOO_LARGE 379
#define IDS_SYNTAX_ERROR 380
#define IDS_IMAGINARY 381
#define IDS_INFINITY 382
#define IDS_STACK_SIZE_CAPTION 383
#define IDS_UNDEFINED 480
