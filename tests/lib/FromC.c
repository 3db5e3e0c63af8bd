/* karvelune.h as a C99 program sees it, with every warning an error: the
 * loop of the header's own example, its names written as a list. */
#include "karvelune.h"

#include <string.h>

/* Writes `count` names of seed 42 into `out`, one a line; the bytes written,
 * or -1 on any failure. */
long karvelune_test_list_from_c(unsigned count, char *out, size_t size);

long karvelune_test_list_from_c(unsigned count, char *out, size_t size) {
    karvelune_settings s;
    karvelune_stream *k;
    karvelune_name n;
    char error[256];
    size_t used = 0;
    int got;
    const int list = karvelune_format_find("list");

    karvelune_settings_init(&s);
    s.count = count;
    s.translate = 1;
    k = karvelune_open(&s, 42, error, sizeof error);
    if (k == NULL || list != KARVELUNE_FORMAT_LIST)
        return -1;
    while ((got = karvelune_next(k, &n)) > 0) {
        const ptrdiff_t length = karvelune_format_record(&s, list, &n, out + used, size - used);
        if (length < 0 || (size_t)length >= size - used || n.french == NULL ||
            n.letters != strlen(n.name)) {
            karvelune_close(k);
            return -1;
        }
        used += (size_t)length;
    }
    karvelune_close(k);
    return got == 0 ? (long)used : -1;
}
