/* Ten names of seed 42 with their French rendering, as CSV: the bytes of
 *     karvelune-names --seed 42 --count 10 --translate --format csv
 * Build: cc names.c $(pkg-config --cflags --libs karvelune) -o names */
#include <karvelune.h>

#include <stdio.h>

int main(void) {
    karvelune_settings s;
    karvelune_settings_init(&s);
    s.count = 10;
    s.translate = 1;

    char error[256];
    karvelune_stream *k = karvelune_open(&s, 42, error, sizeof error);
    if (k == NULL) {
        fprintf(stderr, "names: %s\n", error);
        return 1;
    }
    char record[4096];
    karvelune_format_header(&s, KARVELUNE_FORMAT_CSV, record, sizeof record);
    fputs(record, stdout);
    karvelune_name n;
    int got;
    while ((got = karvelune_next(k, &n)) > 0) {
        /* A record longer than the buffer would be cut: say so. */
        if (karvelune_format_record(&s, KARVELUNE_FORMAT_CSV, &n, record, sizeof record) >=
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
    return got < 0 ? 1 : 0;
}
