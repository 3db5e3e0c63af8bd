/* Ten names of seed 42 with their French rendering, as CSV: the bytes of
 *     karvelune-names --seed 42 --count 10 --translate --format csv
 * Build: cc names.c $(pkg-config --cflags --libs karvelune) -o names */
#include <karvelune.h>

#include <stdio.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(void) {
#ifdef _WIN32
    /* The CSV's lines end in CRLF already: no CR added before each LF. */
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    karvelune_config *c = karvelune_config_new();
    if (c == NULL || karvelune_config_set_uint(c, "count", 10) != KARVELUNE_OK ||
        karvelune_config_set_uint(c, "seed", 42) != KARVELUNE_OK ||
        karvelune_config_set_int(c, "translate", 1) != KARVELUNE_OK) {
        fprintf(stderr, "names: %s\n", karvelune_config_error(c));
        karvelune_config_free(c);
        return 1;
    }
    karvelune_stream *k = karvelune_config_open(c);
    if (k == NULL) {
        fprintf(stderr, "names: %s\n", karvelune_config_error(c));
        karvelune_config_free(c);
        return 1;
    }
    char record[4096];
    karvelune_config_format_header(c, KARVELUNE_FORMAT_CSV, record, sizeof record);
    fputs(record, stdout);
    karvelune_name n;
    int got;
    while ((got = karvelune_next(k, &n)) > 0) {
        /* A record longer than the buffer would be cut: say so. */
        if (karvelune_config_format_record(c, KARVELUNE_FORMAT_CSV, &n, record, sizeof record) >=
            (ptrdiff_t)sizeof record) {
            fprintf(stderr, "names: a record too long for the buffer\n");
            got = -1;
            break;
        }
        fputs(record, stdout);
    }
    if (got < 0 && karvelune_error(k)[0] != '\0')
        fprintf(stderr, "names: %s\n", karvelune_error(k));
    karvelune_close(k);
    karvelune_config_free(c);
    return got < 0 ? 1 : 0;
}
