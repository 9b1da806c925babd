// The comforts' record and the name runs are recorded under.
#include "base/comforts.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

comfort_settings comforts = DEFAULT_COMFORTS;

void recorded_player_name(const comfort_settings *s, char (&out)[HIGH_SCORE_NAME_MAX + 1]) {
    const char *name = s->player_name;
    if (name[0] == '\0') {
        const passwd *pw = getpwuid(getuid());
        name = pw && pw->pw_name ? pw->pw_name : "";
    }
    clean_high_score_name(name, std::strlen(name), out);
}
