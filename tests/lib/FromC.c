/* karvelune.h as a C99 program sees it, with every warning an error: the
 * loop of the header's own example, its names written as a list. */
#include "karvelune.h"

#include <string.h>

/* Writes `count` names of seed 42 into `out`, one a line; the bytes written,
 * or -1 on any failure. */
long karvelune_test_list_from_c(unsigned count, char *out, size_t size);

long karvelune_test_list_from_c(unsigned count, char *out, size_t size) {
    karvelune_config *c = karvelune_config_new();
    karvelune_stream *k;
    karvelune_name n;
    size_t used = 0;
    int got;
    const int list = karvelune_format_find("list");

    if (c == NULL || karvelune_config_set_uint(c, "count", count) != KARVELUNE_OK ||
        karvelune_config_set_uint(c, "seed", 42) != KARVELUNE_OK ||
        karvelune_config_set_int(c, "translate", 1) != KARVELUNE_OK) {
        karvelune_config_free(c);
        return -1;
    }
    k = karvelune_config_open(c);
    if (k == NULL || list != KARVELUNE_FORMAT_LIST) {
        karvelune_config_free(c);
        return -1;
    }
    while ((got = karvelune_next(k, &n)) > 0) {
        const ptrdiff_t length = karvelune_config_format_record(c, list, &n, out + used, size - used);
        if (length < 0 || (size_t)length >= size - used || n.french == NULL ||
            n.letters != strlen(n.name)) {
            got = -1;
            break;
        }
        used += (size_t)length;
    }
    karvelune_close(k);
    karvelune_config_free(c);
    return got == 0 ? (long)used : -1;
}
