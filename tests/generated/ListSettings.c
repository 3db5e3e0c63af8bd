/* Prints the library's settings as JSON, one object a line, for the tests
 * that check what is made from the table: {"name": "min_letters",
 * "type": "uint", "optional": true}. */
#include "karvelune.h"

#include <stdio.h>

int main(void) {
    static const char *const types[] = {"int", "uint", "bool"};
    for (const karvelune_setting *s = karvelune_setting_next(NULL); s != NULL;
         s = karvelune_setting_next(s))
        printf("{\"name\": \"%s\", \"type\": \"%s\", \"optional\": %s}\n", s->name,
               types[s->type], (s->flags & KARVELUNE_SETTING_OPTIONAL) != 0 ? "true" : "false");
    return 0;
}
