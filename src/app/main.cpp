// Placeholder entry point: replaced by the real top-level flow.
#include <allegro.h>
#include "app/not_built.h"

int main() {
    NOT_BUILT();
}
END_OF_MAIN()
