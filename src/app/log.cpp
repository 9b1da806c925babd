// Placeholder bodies: each is replaced by the real routine.
#include "app/log.h"
#include "app/not_built.h"

FILE *open_log(const char *path) {
    NOT_BUILT();
}

void write_to_log(FILE *log, uint8_t error, const char *format, ...) {
    NOT_BUILT();
}

void close_log(FILE *log) {
    NOT_BUILT();
}
