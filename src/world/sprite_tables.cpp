// Reads the rules' animation tables out of a sprite datafile, once, when it
// is loaded: every nested object's name and NTIC, NFRA and NPLA
// properties, and each bitmap's size. The rules find their animations in
// these tables and never read the datafile itself.
#include "world/sprite_tables.h"

#include <cstdint>

#include "base/manager.h"
#include "sim/anim.h"
#include "sim/floating_text.h"

namespace {

constexpr int PROP_NTIC = DAT_ID('N', 'T', 'I', 'C');
constexpr int PROP_NFRA = DAT_ID('N', 'F', 'R', 'A');
constexpr int PROP_NPLA = DAT_ID('N', 'P', 'L', 'A');

const char *prop_text(const DATAFILE *obj, int id) {
    const char *text = get_datafile_property(obj, id);
    return text ? text : "";
}

// The number in a property's leading decimal digits; 0 when there are none.
uint32_t leading_number(const char *text) {
    uint32_t n = 0;
    for (; *text >= '0' && *text <= '9'; text++) n = n * 10 + static_cast<uint32_t>(*text - '0');
    return n;
}

void read_objects(const DATAFILE *dat, std::vector<anim_object> *out);

anim_object read_object(const DATAFILE *obj) {
    anim_object o{};
    o.name = prop_text(obj, DAT_NAME);
    o.nested = obj->type == DAT_FILE && obj->dat != nullptr;
    o.is_picture = obj->type == DAT_BITMAP && obj->dat != nullptr;
    if (o.is_picture) {
        const BITMAP *b = static_cast<const BITMAP *>(obj->dat);
        o.w = static_cast<uint16_t>(b->w);
        o.h = static_cast<uint16_t>(b->h);
        o.picture = b;
    }
    const char *ntic = prop_text(obj, PROP_NTIC);
    const char *nfra = prop_text(obj, PROP_NFRA);
    const char *npla = prop_text(obj, PROP_NPLA);
    o.ntic = leading_number(ntic);
    o.ntic_d = ntic[0] == 'd';
    o.ntic_i = ntic[0] == 'i';
    o.nfra = leading_number(nfra);
    o.has_nfra = nfra[0] != 0;
    o.npla = leading_number(npla);
    o.npla_i = npla[0] == 'i';
    if (o.nested) read_objects(static_cast<const DATAFILE *>(obj->dat), &o.children);
    return o;
}

void read_objects(const DATAFILE *dat, std::vector<anim_object> *out) {
    for (int i = 0; dat[i].type != DAT_END; i++) out->push_back(read_object(&dat[i]));
}

}  // namespace

void use_sprites(DATAFILE *sprites) {
    manager.sprites = sprites;
    if (!sprites) {
        forget_sprite_lookups();
        return;
    }
    anim_tables *t = new anim_tables{};
    t->source = sprites;
    read_objects(sprites, &t->top);
    install_anim_tables(t);
}

void forget_sprites(const DATAFILE *sprites) {
    if (sprites && anim_tables_source() == sprites) forget_sprite_lookups();
}

void measure_ingame_font(FONT *f) {
    uint8_t widths[256] = {};
    char text[2] = {0, 0};
    // The rules' texts are plain ASCII (points, "OK!", "1UP"); any other
    // byte is measured as character 127.
    for (int c = 1; c < 256; c++) {
        text[0] = static_cast<char>(c < 128 ? c : 127);
        widths[c] = static_cast<uint8_t>(text_length(f, text));
    }
    set_text_widths(widths);
}
