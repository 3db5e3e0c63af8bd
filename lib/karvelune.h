/* karvelune.h: made-up Alsatian village names, for C and C++ programs.
 *
 * A program describes the names it wants with a karvelune_config, whose
 * settings it sets by name, opens a stream of names with it, takes the names
 * one by one, and closes the stream:
 *
 *     karvelune_config *c = karvelune_config_new();
 *     karvelune_config_set_uint(c, "count", 10);
 *     karvelune_config_set_uint(c, "seed", 42);
 *     karvelune_config_set_int(c, "translate", 1);
 *     karvelune_stream *k = karvelune_config_open(c);
 *     if (k == NULL) {
 *         fprintf(stderr, "%s\n", karvelune_config_error(c));
 *         return 1;
 *     }
 *     karvelune_name n;
 *     int got;
 *     while ((got = karvelune_next(k, &n)) > 0)
 *         printf("%s (%s)\n", n.name, n.french);
 *     if (got < 0)
 *         fprintf(stderr, "%s\n", karvelune_error(k));
 *     karvelune_close(k);
 *     karvelune_config_free(c);
 *
 * The settings are listed by karvelune_setting_next, each with its name,
 * type, range, default and description, so that a new setting is a new row
 * of that list and no program built against an older karvelune.h breaks.
 * This file reads top down: codes, settings, streams, formats, texts; the
 * calls of version 1.2, on the fixed struct karvelune_settings, close it and
 * still work.
 *
 * The same settings and seed give the same names, byte for byte, on every
 * platform and in every later version: the n-th name of a stream opened with
 * seed S is the n-th record that `karvelune-names --seed S` writes with the
 * same settings (a setting is the option of the same name with dashes:
 * `min_letters` is --min-letters).
 *
 * Texts are UTF-8 and end with a NUL byte. Every call is safe on any value of
 * its arguments (a null pointer included, as documented at each call); no
 * call throws a C++ exception or ends the program. A stream or a config is
 * used by one thread at a time; different ones, and the calls that take
 * neither, may be used from any number of threads at once.
 *
 * Link with -lkarvelune (pkg-config karvelune), or in CMake:
 *     find_package(Karvelune REQUIRED)
 *     target_link_libraries(app PRIVATE Karvelune::karvelune)
 * See karvelune(3).
 */
#ifndef KARVELUNE_H
#define KARVELUNE_H

#include <stddef.h>
#include <stdint.h>

#include "karvelune_version.h" /* KARVELUNE_VERSION, its parts and KARVELUNE_VERNUM */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Codes ----------------------------------------------------------- */

/* What a call's failure was: the codes stay, and new ones may be added. */
typedef enum karvelune_code {
    KARVELUNE_OK = 0,
    /* An argument the call cannot take: a NULL where something is needed,
     * a number that is no format. */
    KARVELUNE_E_ARGUMENT = 1,
    /* No setting of that name. */
    KARVELUNE_E_UNKNOWN_SETTING = 2,
    /* A value outside the setting's range. */
    KARVELUNE_E_RANGE = 3,
    /* Settings that contradict each other: `min_letters` above
     * `max_letters`. */
    KARVELUNE_E_CONFLICT = 4,
    /* A name of more than 2000 words in all. */
    KARVELUNE_E_TOO_LONG = 5,
    /* The settings give no such names: no name in the letter range; with
     * `unique`, fewer distinct names than `count`; names too rare to be
     * found. */
    KARVELUNE_E_NO_SUCH_NAMES = 6,
    /* With `unique`, more names than a stream may remember. */
    KARVELUNE_E_TOO_MANY = 7,
    /* Memory ran short. */
    KARVELUNE_E_MEMORY = 8,
    /* A search for filtered names found none in ten million draws in a row. */
    KARVELUNE_E_GAVE_UP = 9,
    /* A fault of the library itself. */
    KARVELUNE_E_INTERNAL = 10,
    /* A text that is not a number of the form asked for. */
    KARVELUNE_E_SYNTAX = 11
} karvelune_code;

/* ---- Settings ---------------------------------------------------------
 *
 * The settings of a stream are rows of one table, each found by its name.
 * A program lists them with karvelune_setting_next, or looks one up with
 * karvelune_setting_by_name; it sets and reads them in a karvelune_config.
 */

/* The kind of value a setting takes. */
typedef enum karvelune_type {
    /* A signed integer, from `least` to `most`. */
    KARVELUNE_TYPE_INT = 0,
    /* An unsigned integer, from `uleast` to `umost`. */
    KARVELUNE_TYPE_UINT = 1,
    /* A flag: 0 off, 1 on. */
    KARVELUNE_TYPE_BOOL = 2
} karvelune_type;

/* karvelune_setting.flags: the setting has no value until one is set
 * (`seed`: a fresh seed is drawn; `min_letters` and `max_letters`: no
 * bound). */
#define KARVELUNE_SETTING_OPTIONAL 1u

/* karvelune_setting.flags also say what a setting is, so that a program
 * treats every setting of a kind alike, whatever its name or type; a setting
 * is of one kind or more of these, and a later version may add kinds.
 * A word count of a group of the name (prefix, river, ...): a signed count
 * in the name's order of groups, which a user types as karvelune_count_read
 * reads it; zero or less leaves the group out. */
#define KARVELUNE_SETTING_WORDS 2u
/* A flag of the name: what its words are drawn from or what comes with it
 * (translate, rude, letters). */
#define KARVELUNE_SETTING_NAME_FLAG 4u
/* Adds a field to each record of the formats (translate: the French
 * rendering; letters: the letter count). */
#define KARVELUNE_SETTING_FIELD 8u
/* A bound of the run: how many names, from which seed, which of the names
 * drawn are kept (count, seed, unique, min_letters, max_letters). */
#define KARVELUNE_SETTING_RUN 16u

/* One row of the table of settings. The library hands out pointers to its
 * own rows, which live as long as the program: the struct may grow at its
 * end in a later version, so a program never makes or copies one. */
typedef struct karvelune_setting {
    /* Its name: lower-case words joined by '_' ("min_letters"). */
    const char* name;
    karvelune_type type;
    unsigned flags; /* its kinds, and KARVELUNE_SETTING_OPTIONAL */
    /* KARVELUNE_TYPE_INT and KARVELUNE_TYPE_BOOL: the range and the default. */
    int64_t least, most, fallback;
    /* KARVELUNE_TYPE_UINT: the range and the default. */
    uint64_t uleast, umost, ufallback;
    /* What it does, in one line that starts in lower case and has no
     * period ("how many names"). */
    const char* description;
} karvelune_setting;

/* The setting after `previous` in the table's order; the first one for
 * NULL, and NULL after the last. */
const karvelune_setting* karvelune_setting_next(const karvelune_setting* previous);

/* The setting of that name, or NULL for none (or NULL). */
const karvelune_setting* karvelune_setting_by_name(const char* name);

/* A set of values, one for each setting: made by karvelune_config_new with
 * every setting at its default, freed by karvelune_config_free. It also
 * keeps why its last call failed (karvelune_config_code and _error). */
typedef struct karvelune_config karvelune_config;

/* A new config, every setting at its default; NULL when memory is short. */
karvelune_config* karvelune_config_new(void);

/* A copy of `config` (its values, not its last failure); NULL when memory
 * is short or `config` is NULL. */
karvelune_config* karvelune_config_dup(const karvelune_config* config);

/* Frees `config`; NULL is allowed, and does nothing. */
void karvelune_config_free(karvelune_config* config);

/* Sets the setting `name` to `value`. A value of either sign fits any
 * integer or flag setting it is in the range of: set_int and set_uint differ
 * only in the values they can say.
 * Returns KARVELUNE_OK, or a code (the config keeps it and its text):
 * KARVELUNE_E_ARGUMENT for a NULL config or name,
 * KARVELUNE_E_UNKNOWN_SETTING for a name that is no setting, or
 * KARVELUNE_E_RANGE for a value outside the setting's range; the value is
 * then left as it was. */
int karvelune_config_set_int(karvelune_config* config, const char* name, int64_t value);
int karvelune_config_set_uint(karvelune_config* config, const char* name, uint64_t value);

/* Puts the setting back to its default (an optional one has no value
 * again). Returns KARVELUNE_OK or a code, as karvelune_config_set_int. */
int karvelune_config_reset(karvelune_config* config, const char* name);

/* Reads the setting's value into `*value`. Returns KARVELUNE_OK,
 * KARVELUNE_E_ARGUMENT (a NULL among the arguments),
 * KARVELUNE_E_UNKNOWN_SETTING, or KARVELUNE_E_RANGE when the value does not
 * fit the type asked for (a count above INT64_MAX read by get_int). An
 * optional setting without a value reads as 0: karvelune_config_is_set tells
 * it apart. */
int karvelune_config_get_int(const karvelune_config* config, const char* name, int64_t* value);
int karvelune_config_get_uint(const karvelune_config* config, const char* name, uint64_t* value);

/* 1 when the setting has a value set (by a set call, since the last reset),
 * 0 when it is at its default, -1 for a NULL or a name that is no
 * setting. */
int karvelune_config_is_set(const karvelune_config* config, const char* name);

/* The code of the config's last failure: KARVELUNE_OK when its last set,
 * reset or open succeeded; KARVELUNE_E_ARGUMENT for NULL. */
int karvelune_config_code(const karvelune_config* config);

/* Why the config's last call failed, in plain English, or "" when it did
 * not ("unique: these settings give 4 distinct names, fewer than the 5
 * asked for"). When the failure is about one setting, the text starts with
 * the setting's name and ": ", or is "min_letters is above max_letters";
 * karvelune_config_error_setting and _reason give the parts, for a program
 * that names its settings otherwise. The texts belong to the config, until
 * its next call. For NULL, a text that says so. */
const char* karvelune_config_error(const karvelune_config* config);

/* The setting the last failure is about ("unique"), or "" when it is about
 * none or about two (KARVELUNE_E_CONFLICT, KARVELUNE_E_TOO_LONG). */
const char* karvelune_config_error_setting(const karvelune_config* config);

/* The last failure's text without the setting's name before it: all of
 * karvelune_config_error when it names no setting. */
const char* karvelune_config_error_reason(const karvelune_config* config);

/* ---- Streams ---------------------------------------------------------- */

/* One name. Its texts belong to the stream and stay valid until the next
 * call of karvelune_next or karvelune_close on that stream. */
typedef struct karvelune_name {
    const char* name;   /* the name */
    const char* french; /* its French rendering; NULL unless `translate` */
    size_t letters;     /* the name's letter count (characters), always set */
} karvelune_name;

/* A stream of names: opened by karvelune_config_open (or, with the settings
 * of 1.2, karvelune_open), closed by karvelune_close. */
typedef struct karvelune_stream karvelune_stream;

/* Opens a stream of the names these settings give, drawn from the `seed`
 * setting, or from a fresh seed when it has none (karvelune_seed tells it).
 * The stream keeps what it needs: the config may be changed or freed at
 * once.
 *
 * Returns NULL when the settings are refused, or memory is short; then
 * karvelune_config_code and karvelune_config_error say why. Everything is
 * checked here: a stream that opens gives its names, barring a shortage of
 * memory (and a search for filtered names that finds none in ten million
 * draws in a row, which the checks make less likely than one in 400
 * million). The refusals:
 *   KARVELUNE_E_TOO_LONG       a name of more than 2000 words in all
 *   KARVELUNE_E_CONFLICT       `min_letters` above `max_letters`
 *   KARVELUNE_E_NO_SUCH_NAMES  no name in the letter range; with `unique`,
 *                              fewer distinct names than `count`; names too
 *                              rare to be found
 *   KARVELUNE_E_TOO_MANY       with `unique`, more names than fit in the
 *                              2 GiB a stream may use to remember them
 *   KARVELUNE_E_MEMORY         memory ran short
 *
 * Opening costs little, except with `unique` or a letter bound, where the
 * names are counted first (at most a few hundred milliseconds for rare
 * names); a `unique` stream remembers every name it gave, about 100 bytes
 * each besides the name's own bytes (the refusal counts both: about 140 to
 * 240 bytes a name, as the settings go). */
karvelune_stream* karvelune_config_open(karvelune_config* config);

/* Draws the stream's next name into `*name`.
 * Returns 1 with a name, 0 once the stream has given its `count` names (and
 * at every later call), or -1 on a fault: the stream or `name` is NULL,
 * memory ran short, or a search gave up; karvelune_error tells which, and
 * every later call returns -1 too. On 0 or -1, `*name` is left as it was. */
int karvelune_next(karvelune_stream* stream, karvelune_name* name);

/* What the last fault of the stream was, or "" when it had none; for NULL,
 * a text that says so. The text belongs to the stream (until
 * karvelune_close) or to the library. */
const char* karvelune_error(const karvelune_stream* stream);

/* The code of the stream's last fault (karvelune_code): KARVELUNE_OK when it
 * had none, KARVELUNE_E_ARGUMENT for NULL. */
int karvelune_error_code(const karvelune_stream* stream);

/* The seed the stream draws from; 0 for NULL. */
uint64_t karvelune_seed(const karvelune_stream* stream);

/* Ends the stream and frees all it holds. NULL is allowed, and does
 * nothing. */
void karvelune_close(karvelune_stream* stream);

/* A fresh seed from the system's entropy, for a stream that should differ
 * from run to run; tell it to the user (as karvelune-names --print-seed
 * does) to let them draw the same names again. */
uint64_t karvelune_fresh_seed(void);

/* ---- Formats ---------------------------------------------------------- */

/* The output formats of karvelune-names (its --format), in its order. */
typedef enum karvelune_format_id {
    KARVELUNE_FORMAT_TEXT = 0, /* the lines the window shows for a name, then an empty line */
    KARVELUNE_FORMAT_LIST = 1, /* the name and a newline */
    KARVELUNE_FORMAT_CSV = 2,  /* RFC 4180, CRLF line ends, after a header row */
    KARVELUNE_FORMAT_JSONL = 3 /* {"name":"...","french":"...","letters":30} and a newline */
} karvelune_format_id;

/* How many output formats there are: the formats are 0 to this minus 1. */
int karvelune_format_count(void);

/* The name of a format as karvelune-names' --format takes it ("text",
 * "list", "csv", "jsonl"), or NULL for a number that is no format. */
const char* karvelune_format_name(int format);

/* What a format writes, in a few words ("one name a line"), or NULL for a
 * number that is no format. */
const char* karvelune_format_summary(int format);

/* The format of this name (as karvelune_format_name gives it), or -1 for
 * NULL or a name that is no format. */
int karvelune_format_find(const char* name);

/* Format one record, as karvelune-names writes it, into `out`, the way
 * snprintf does: at most `size` - 1 bytes, then a NUL (nothing at all when
 * `size` is 0, so that `out` may then be NULL).
 *
 * karvelune_config_format_header writes what comes before the first name
 * (csv's header row; nothing for the other formats).
 * karvelune_config_format_record writes the record of one name. The fields
 * follow the config's settings of kind KARVELUNE_SETTING_FIELD (NULL: the
 * defaults): the French rendering with `translate`, the letter count
 * (karvelune_name.letters) with `letters`; a `french` of NULL is written as
 * an empty text. The header, then each name's record in turn, are the exact
 * bytes of `karvelune-names --seed S --format F` with the same settings.
 *
 * The name and rendering a caller passes are written as UTF-8: a byte that
 * is not part of valid UTF-8 is written as U+FFFD (the replacement
 * character, as the WHATWG decoder replaces it), so that every record,
 * JSON Lines and CSV included, is valid UTF-8. The names a stream gives are
 * always valid, and written as they are.
 *
 * Returns the record's length in bytes, the NUL not counted: when it is
 * `size` or more, `out` holds only the start of it and a buffer of the
 * returned length + 1 bytes takes it whole. Returns -1, writing nothing,
 * for a format that is none of karvelune_format_count's, a `name` of NULL or
 * a name whose `name` is NULL, or an `out` of NULL with a `size` above 0. */
ptrdiff_t karvelune_config_format_header(const karvelune_config* config, int format, char* out,
                                         size_t size);
ptrdiff_t karvelune_config_format_record(const karvelune_config* config, int format,
                                         const karvelune_name* name, char* out, size_t size);

/* Writes the stream's next names as records of `format`, with the fields
 * the config chooses (NULL: the defaults), into
 * out[0 .. size): as many whole records as fit, with no NUL after them, the
 * bytes karvelune_next and karvelune_config_format_record would give one by
 * one. A name drawn whose record does not fit is kept for the next call (or
 * the next karvelune_next).
 *
 * Returns the bytes written, 0 once the stream has given all its names, or
 * -1 on a fault, which karvelune_error and karvelune_error_code tell, as
 * karvelune_next's: also a format that is none or an `out` of NULL with a
 * `size` above 0 (KARVELUNE_E_ARGUMENT), and a NULL stream. When the
 * next record alone is larger than `size`, it writes nothing, returns 0 and
 * sets `*needed` (when not NULL) to its length: call again with that much
 * room. `*needed` is 0 otherwise. The bytes of out[0 .. size) past those
 * written may be changed too: the whole buffer is the call's to write. */
ptrdiff_t karvelune_write(karvelune_stream* stream, const karvelune_config* config, int format,
                          char* out, size_t size, size_t* needed);

/* ---- Texts ------------------------------------------------------------ */

/* Reads a count of words from a text, as the window reads its count fields
 * (and karvelune-names its counts): leading spaces, then either an optional
 * sign and decimal digits, or "$", "x" or "0x" and one to eight hexadecimal
 * digits, whose 32 bits are a signed value ("$FFFFFFFF" is -1). Nothing may
 * follow.
 * Returns KARVELUNE_OK with the value in `*out`; KARVELUNE_E_RANGE for a
 * decimal count beyond the signed 32-bit range, `*out` then the nearest
 * bound (INT32_MIN or INT32_MAX); KARVELUNE_E_SYNTAX for any other text,
 * and KARVELUNE_E_ARGUMENT for a NULL, `*out` then left as it was. The
 * window refuses all but KARVELUNE_OK. */
int karvelune_count_read(const char* text, int32_t* out);

/* The most words a name may hold: a name of more is refused
 * (KARVELUNE_E_TOO_LONG). */
#define KARVELUNE_MAX_WORDS 2000

/* Writes the `length` bytes at `text` as valid UTF-8 into `out`, the way
 * snprintf does (at most `size` - 1 bytes, then a NUL; nothing when `size`
 * is 0): each part that is not valid UTF-8 becomes U+FFFD, as
 * karvelune_format_record writes a caller's texts, for a program that shows
 * what its user typed. Returns the whole length in bytes, the NUL not
 * counted, or -1 for a NULL `text` with a `length` above 0 or a NULL `out`
 * with a `size` above 0. */
ptrdiff_t karvelune_text_utf8(const char* text, size_t length, char* out, size_t size);

/* The library's version, "MAJOR.MINOR.PATCH" (the version of Karvelune it
 * comes with): KARVELUNE_VERSION of the library a program runs with, which
 * may be newer than the header it was built with. */
const char* karvelune_version(void);

/* ---- The calls of version 1.2 -----------------------------------------
 *
 * A program built against karvelune.h 1.2 keeps working: its settings are
 * a struct of fixed size, which a new program has no need of.
 */

/* What a name holds, and how many of them a stream gives: the settings of
 * version 1.2, as a struct of fixed size. New programs use karvelune_config,
 * which has every setting. */
typedef struct karvelune_settings {
    /* How many words of each group a name holds, in the order they are
     * drawn: prefix words, river words, place words, suffix words, and
     * French complements (each a connector and a noun, which count as one
     * word). Zero or less leaves the group out. A name of more than 2000
     * words in all is refused. */
    int64_t prefix;
    int64_t river;
    int64_t place;
    int64_t suffix;
    int64_t complement;
    /* Flags: zero is off, any other value on. `translate` adds the
     * word-by-word French rendering (karvelune_name.french), `rude` takes the
     * place words from the rude list, `letters` puts the letter count in the
     * formatted records (karvelune_name.letters is always set). */
    int translate;
    int rude;
    int letters;
    /* How many names the stream gives; 0 gives none. */
    uint64_t count;
    /* Flag: no name twice in the stream. */
    int unique;
    /* Keep only names of at least `min_letters` and at most `max_letters`
     * letters (characters, spaces included); 0 means no bound here (in a
     * karvelune_config, a bound is unset by karvelune_config_reset). */
    uint64_t min_letters;
    uint64_t max_letters;
} karvelune_settings;

/* Sets `settings` to what the window starts with and karvelune-names
 * defaults to: counts 3 1 1 1 0, no flag, count 1, no letter bound.
 * Does nothing when `settings` is NULL. */
void karvelune_settings_init(karvelune_settings* settings);

/* Opens a stream of names with these settings (NULL: those of
 * karvelune_settings_init) drawn from `seed`; any seed from 0 to 2^64 - 1
 * will do, and karvelune_fresh_seed gives one.
 *
 * Returns NULL when the settings are refused, or memory is short: then, when
 * `error` is not NULL and `errsize` is not 0, `error` holds why, ended by a
 * NUL and cut at a character's boundary to fit in `errsize` bytes: the text
 * karvelune-names prints for the same settings, without the program's name
 * before it and the hint "(see --help)" after it ("--unique: ...", and the
 * word limit in the window's French), which a program may show to its user.
 * The refusals are those of karvelune_config_open.
 * Close every stream opened with karvelune_close. */
karvelune_stream* karvelune_open(const karvelune_settings* settings, uint64_t seed, char* error,
                                 size_t errsize);

/* karvelune_config_format_header and karvelune_config_format_record with
 * the fields `settings` chooses (NULL: those of karvelune_settings_init). */
ptrdiff_t karvelune_format_header(const karvelune_settings* settings, int format, char* out,
                                  size_t size);
ptrdiff_t karvelune_format_record(const karvelune_settings* settings, int format,
                                  const karvelune_name* name, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* KARVELUNE_H */
