// The command-line parameter reader of the toolkit's widgets: one value per
// option character, and the box, shadow, size and place options that every
// widget takes (N no box, S shadow, H height, W width, X and Y place).
//
// Ownership: the values point into the argv that was read (or at
// TUI_PARAM_GIVEN); the block owns nothing.
#pragma once

// The value of an option given without an argument.
extern const char TUI_PARAM_GIVEN[];

struct tui_params_t {
    // Per option character: none when not given, TUI_PARAM_GIVEN, or the
    // option's argument.
    const char *values[256];
    unsigned char boxed;   // 1 unless N was given
    unsigned char shadow;  // 1 when S was given
    // H and W as tui_size_from_name reads them ("FULL" is TUI_POS_FULL), X
    // and Y as tui_position_from_name does; 0 when not given.
    int height;
    int width;
    int x;
    int y;
};

// Clears the block, then reads the options of the getopt option string
// (":" after a letter: it takes an argument). An option the string does not
// hold ends the process through tui_params_usage.
void tui_read_params(int argc, char **argv, tui_params_t *params, const char *options);
// Writes the usage of the program (the base name of argv[0]) and every option
// of the string with its value to standard error, and exits with status 1.
[[noreturn]] void tui_params_usage(char *const *argv, const char *const *values,
                                   const char *options);
// The fallback for "FULL" (and none), else the number the text spells.
int tui_size_from_name(const char *text, int fallback);
// "TOP", "BOTTOM", "LEFT", "RIGHT", "CENTER", or the number the text spells;
// 0 for none.
int tui_position_from_name(const char *text);

// The option's value when it was given (option 1 to 255), else the
// fallback.
const char *tui_param_raw_or(const tui_params_t *params, int option, const char *fallback);
const char *tui_param_raw(const tui_params_t *params, int option);
// The fallback when the option was not given; for H, W, X, Y the stored
// size or place, for N and S the box and shadow flags; else 1 for an option
// without argument, or the number its argument spells.
int tui_param_int_or(const tui_params_t *params, int option, int fallback);
int tui_param_int(const tui_params_t *params, int option);
