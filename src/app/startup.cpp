// Placeholder bodies: each is replaced by the real routine.
#include "app/startup.h"
#include "app/not_built.h"

uint8_t init_tundel() {
    NOT_BUILT();
}

void cleanup() {
    NOT_BUILT();
}

const char *os_type_str() {
    NOT_BUILT();
}

const char *os_type_name(int os_type_value) {
    NOT_BUILT();
}
