/* karvelune.h: made-up Alsatian village names, for C and C++ programs.
 *
 * A program opens a stream of names with settings and a seed, takes the names
 * one by one, and closes the stream:
 *
 *     karvelune_settings s;
 *     karvelune_settings_init(&s);
 *     s.count = 10;
 *     s.translate = 1;
 *     char error[256];
 *     karvelune_stream *k = karvelune_open(&s, 42, error, sizeof error);
 *     if (k == NULL) {
 *         fprintf(stderr, "%s\n", error);
 *         return 1;
 *     }
 *     karvelune_name n;
 *     int got;
 *     while ((got = karvelune_next(k, &n)) > 0)
 *         printf("%s (%s)\n", n.name, n.french);
 *     if (got < 0)
 *         fprintf(stderr, "%s\n", karvelune_error(k));
 *     karvelune_close(k);
 *
 * The same settings and seed give the same names, byte for byte, on every
 * platform and in every later version: the n-th name of a stream opened with
 * seed S is the n-th record that `karvelune-names --seed S` writes with the
 * same settings (the settings are its options: `prefix` is --prefix,
 * `min_letters` is --min-letters, and so on).
 *
 * Texts are UTF-8 and end with a NUL byte. Every call is safe on any value of
 * its arguments (a null pointer included, as documented at each call); no
 * call throws a C++ exception or ends the program. A stream is used by one
 * thread at a time; different streams, and the calls that take no stream,
 * may be used from any number of threads at once.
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

#ifdef __cplusplus
extern "C" {
#endif

/* What a name holds, and how many of them a stream gives. */
typedef struct karvelune_settings {
    /* How many words of each group a name holds, in the order they are
     * drawn: prefix words, river words, place words, suffix words, and
     * French complements (a connector and a noun each). Zero or less leaves
     * the group out. A name of more than 2000 words in all is refused. */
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
     * letters (characters, spaces included); 0 means no bound. */
    uint64_t min_letters;
    uint64_t max_letters;
} karvelune_settings;

/* One name. Its texts belong to the stream and stay valid until the next
 * call of karvelune_next or karvelune_close on that stream. */
typedef struct karvelune_name {
    const char* name;   /* the name */
    const char* french; /* its French rendering; NULL unless `translate` */
    size_t letters;     /* the name's letter count (characters), always set */
} karvelune_name;

/* A stream of names: opened by karvelune_open, closed by karvelune_close. */
typedef struct karvelune_stream karvelune_stream;

/* The output formats of karvelune-names (its --format), in its order. */
typedef enum karvelune_format_id {
    KARVELUNE_FORMAT_TEXT = 0, /* the lines the window shows for a name, then an empty line */
    KARVELUNE_FORMAT_LIST = 1, /* the name and a newline */
    KARVELUNE_FORMAT_CSV = 2,  /* RFC 4180, CRLF line ends, after a header row */
    KARVELUNE_FORMAT_JSONL = 3 /* {"name":"...","french":"...","letters":30} and a newline */
} karvelune_format_id;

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
 * NUL and cut at a character's boundary to fit in `errsize` bytes. The text
 * is karvelune-names' message for the same settings, without the program's
 * name before it and the hint "(see --help)" after it; a program may show it
 * to its user. The refusals: a name of more than 2000 words; `min_letters`
 * above `max_letters`; no name in the letter range; with `unique`, fewer
 * distinct names than `count`, or more names than a stream may remember;
 * names too rare to be found. Everything is checked here: a stream that
 * opens gives its names, barring a shortage of memory (and a search for
 * filtered names that finds none in ten million draws in a row, which the
 * checks make less likely than one in 400 million).
 *
 * Opening costs little, except with `unique` or a letter bound, where the
 * names are counted first (at most a few hundred milliseconds for rare
 * names); a `unique` stream remembers every name it gave, about 100 bytes
 * each. Close every stream opened with karvelune_close. */
karvelune_stream* karvelune_open(const karvelune_settings* settings, uint64_t seed, char* error,
                                 size_t errsize);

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

/* The seed the stream draws from; 0 for NULL. */
uint64_t karvelune_seed(const karvelune_stream* stream);

/* Ends the stream and frees all it holds. NULL is allowed, and does
 * nothing. */
void karvelune_close(karvelune_stream* stream);

/* A fresh seed from the system's entropy, for a stream that should differ
 * from run to run; tell it to the user (as karvelune-names --print-seed
 * does) to let them draw the same names again. */
uint64_t karvelune_fresh_seed(void);

/* The library's version, "MAJOR.MINOR.PATCH" (the version of Karvelune it
 * comes with). */
const char* karvelune_version(void);

/* How many output formats there are: the formats are 0 to this minus 1. */
int karvelune_format_count(void);

/* The name of a format as karvelune-names' --format takes it ("text",
 * "list", "csv", "jsonl"), or NULL for a number that is no format. */
const char* karvelune_format_name(int format);

/* The format of this name (as karvelune_format_name gives it), or -1 for
 * NULL or a name that is no format. */
int karvelune_format_find(const char* name);

/* Format one record, as karvelune-names writes it, into `out`, the way
 * snprintf does: at most `size` - 1 bytes, then a NUL (nothing at all when
 * `size` is 0, so that `out` may then be NULL).
 *
 * karvelune_format_header writes what comes before the first name (csv's
 * header row; nothing for the other formats). karvelune_format_record writes
 * the record of one name. The fields follow `settings` (NULL: those of
 * karvelune_settings_init): the French rendering with `translate`, the
 * letter count (karvelune_name.letters) with `letters`; a `french` of NULL
 * is written as an empty text. The header, then each name's record in turn,
 * are the exact bytes of `karvelune-names --seed S --format F` with the same
 * settings.
 *
 * Returns the record's length in bytes, the NUL not counted: when it is
 * `size` or more, `out` holds only the start of it and a buffer of the
 * returned length + 1 bytes takes it whole. Returns -1, writing nothing,
 * for a format that is none of karvelune_format_count's, a `name` of NULL or
 * a name whose `name` is NULL, or an `out` of NULL with a `size` above 0. */
ptrdiff_t karvelune_format_header(const karvelune_settings* settings, int format, char* out,
                                  size_t size);
ptrdiff_t karvelune_format_record(const karvelune_settings* settings, int format,
                                  const karvelune_name* name, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* KARVELUNE_H */
