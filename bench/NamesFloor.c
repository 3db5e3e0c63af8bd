/* The command line's floor: a plain C loop that writes the bytes of
 * `karvelune-names --seed SEED --count COUNT --format FORMAT` at the
 * default counts, drawn as the manual page (karvelune-names(6), SEEDS)
 * defines the seeded stream, with nothing of the generator's code but its
 * word lists (FloorWords.h, written at build time). bench/run.sh checks its
 * bytes against the command line's with cmp, then NamesBench times both.
 *   NamesFloor FORMAT SEED COUNT     (FORMAT: text, list, csv or jsonl)
 *
 * The engine is the 64-bit Mersenne Twister as the C++ standard defines
 * std::mt19937_64 (word size 64, degree 312, middle word 156, 31 lower
 * bits, the constants below), seeded with the seed itself; a draw is an
 * output shifted right by 33 bits; a choice among n words is the draw
 * modulo n; each place word takes two draws (the plain list, then the rude
 * one), each complement two (its connector, then its noun). */
#include "FloorWords.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#if PREFIX_COUNT + RIVER_COUNT + PLACE_COUNT + SUFFIX_COUNT + COMPLEMENT_COUNT <= 0
#error "the floor writes names of at least one word"
#endif

enum { N = 312, M = 156 };

static uint64_t state[N];
static uint32_t draws[N];
static size_t drawn = N;

static void Seed(uint64_t seed) {
    state[0] = seed;
    for (size_t i = 1; i < N; ++i)
        state[i] = UINT64_C(6364136223846793005) * (state[i - 1] ^ (state[i - 1] >> 62)) + i;
}

/* x[i + N] from x[i], x[i + 1] and x[i + M]: the upper bit of the first and
 * the lower 31 of the second, shifted right, the matrix's row added when the
 * lowest bit is set (as a mask: no multiplication). */
static uint64_t Next(uint64_t word, uint64_t following, uint64_t far) {
    const uint64_t y = (word & ~UINT64_C(0x7FFFFFFF)) | (following & UINT64_C(0x7FFFFFFF));
    return far ^ (y >> 1) ^ ((UINT64_C(0) - (y & 1)) & UINT64_C(0xB5026F5AA96619E9));
}

/* The next N outputs, tempered and shifted into draws. */
static void Refill(void) {
    size_t i = 0;
    for (; i < N - M; ++i)
        state[i] = Next(state[i], state[i + 1], state[i + M]);
    for (; i < N - 1; ++i)
        state[i] = Next(state[i], state[i + 1], state[i + M - N]);
    state[N - 1] = Next(state[N - 1], state[0], state[M - 1]);
    for (i = 0; i < N; ++i) {
        uint64_t z = state[i];
        z ^= (z >> 29) & UINT64_C(0x5555555555555555);
        z ^= (z << 17) & UINT64_C(0x71D67FFFEDA60000);
        z ^= (z << 37) & UINT64_C(0xFFF7EEE000000000);
        z ^= z >> 43;
        draws[i] = (uint32_t)(z >> 33);
    }
    drawn = 0;
}

static inline uint32_t Draw(void) {
    if (drawn == N)
        Refill();
    return draws[drawn++];
}

/* A word with room after it: appending copies a fixed 32 bytes. */
enum { ROOM = 32 };
typedef struct {
    char bytes[ROOM];
    size_t size;
} Word;

static Word prefixes[PREFIX_WORDS_SIZE], rivers[RIVER_WORDS_SIZE], places[PLACE_WORDS_SIZE],
    suffixes[SUFFIX_WORDS_SIZE], connectors[CONNECTOR_WORDS_SIZE], nouns[COMPLEMENT_NOUNS_SIZE];

static void Fail(const char* message) {
    fprintf(stderr, "NamesFloor: %s\n", message);
    exit(1);
}

/* Lays a list out as Words; the floor writes no quoting nor escape, so it
 * refuses a word that a csv field or a JSON string would change. */
static void Pad(Word* words, const char* const* list, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const size_t length = strlen(list[i]);
        if (length > ROOM)
            Fail("a word is longer than the room the floor copies");
        for (size_t at = 0; at < length; ++at) {
            const unsigned char c = (unsigned char)list[i][at];
            if (c < 0x20 || c == '"' || c == '\\' || c == ',')
                Fail("a word would need quoting or escaping, which the floor does not write");
        }
        memset(words[i].bytes, 0, ROOM);
        memcpy(words[i].bytes, list[i], length);
        words[i].size = length;
    }
}

#define BUFFER_SIZE ((size_t)1 << 20)
/* The most one record takes: every word at its room, two spaces a
 * complement, and the format's syntax. */
#define RECORD_ROOM                                                                                \
    ((size_t)(PREFIX_COUNT + RIVER_COUNT + PLACE_COUNT + SUFFIX_COUNT + 2 * COMPLEMENT_COUNT) *    \
         (ROOM + 2) +                                                                              \
     64)
static char buffer[BUFFER_SIZE];

static void WriteOut(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(1, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                exit(0);
            Fail(strerror(errno));
        }
        bytes += written;
        size -= (size_t)written;
    }
}

static inline char* Put(char* at, const Word* word) {
    memcpy(at, word->bytes, ROOM);
    return at + word->size;
}

/* One name at `at`, its first letter capitalised; the end of it. */
static inline char* Name(char* at) {
    char* const start = at;
    for (int i = 0; i < PREFIX_COUNT; ++i)
        at = Put(at, &prefixes[Draw() % PREFIX_WORDS_SIZE]);
    for (int i = 0; i < RIVER_COUNT; ++i)
        at = Put(at, &rivers[Draw() % RIVER_WORDS_SIZE]);
    for (int i = 0; i < PLACE_COUNT; ++i) {
        const uint32_t plain = Draw() % PLACE_WORDS_SIZE;
        (void)Draw(); /* the rude list's choice, unused */
        at = Put(at, &places[plain]);
    }
    for (int i = 0; i < SUFFIX_COUNT; ++i)
        at = Put(at, &suffixes[Draw() % SUFFIX_WORDS_SIZE]);
    for (int i = 0; i < COMPLEMENT_COUNT; ++i) {
        *at++ = ' ';
        at = Put(at, &connectors[Draw() % CONNECTOR_WORDS_SIZE]);
        *at++ = ' ';
        at = Put(at, &nouns[Draw() % COMPLEMENT_NOUNS_SIZE]);
    }
    if (*start >= 'a' && *start <= 'z')
        *start = (char)(*start - 'a' + 'A');
    return at;
}

/* COUNT records, each the name between `head` and `tail`. */
static inline __attribute__((always_inline)) void
Names(uint64_t count, const char* head, size_t headSize, const char* tail, size_t tailSize) {
    char* at = buffer;
    for (uint64_t i = 0; i < count; ++i) {
        if ((size_t)(at - buffer) > BUFFER_SIZE - RECORD_ROOM) {
            WriteOut(buffer, (size_t)(at - buffer));
            at = buffer;
        }
        memcpy(at, head, headSize);
        at = Name(at + headSize);
        memcpy(at, tail, tailSize);
        at += tailSize;
    }
    WriteOut(buffer, (size_t)(at - buffer));
}

int main(int argc, char* argv[]) {
    if (argc != 4) {
        fputs("usage: NamesFloor FORMAT SEED COUNT\n", stderr);
        return 2;
    }
    Pad(prefixes, PREFIX_WORDS, PREFIX_WORDS_SIZE);
    Pad(rivers, RIVER_WORDS, RIVER_WORDS_SIZE);
    Pad(places, PLACE_WORDS, PLACE_WORDS_SIZE);
    Pad(suffixes, SUFFIX_WORDS, SUFFIX_WORDS_SIZE);
    Pad(connectors, CONNECTOR_WORDS, CONNECTOR_WORDS_SIZE);
    Pad(nouns, COMPLEMENT_NOUNS, COMPLEMENT_NOUNS_SIZE);
    Seed(strtoull(argv[2], NULL, 10));
    const uint64_t count = strtoull(argv[3], NULL, 10);
    const char* format = argv[1];
    if (strcmp(format, "text") == 0)
        Names(count, "", 0, "\n\n", 2);
    else if (strcmp(format, "list") == 0)
        Names(count, "", 0, "\n", 1);
    else if (strcmp(format, "csv") == 0) {
        WriteOut("name\r\n", 6);
        Names(count, "", 0, "\r\n", 2);
    } else if (strcmp(format, "jsonl") == 0)
        Names(count, "{\"name\":\"", 9, "\"}\n", 3);
    else {
        fputs("NamesFloor: the format is one of text, list, csv, jsonl\n", stderr);
        return 2;
    }
    return 0;
}
