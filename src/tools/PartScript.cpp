/*
 * Stores a road piece's name and cell, which MapScript reads to rebuild its grids and rewrites
 * when pieces shift.
 */
#include "tools/PartScript.h"

void PartScript::Reflect(engine::Reflector<PartScript>& r) {
    r.field("Name", &PartScript::Name);
    r.field("I", &PartScript::I);
    r.field("J", &PartScript::J);
}
ENGINE_REGISTER_TYPE(PartScript)

void PartScript::Set(std::string nam, int II, int JJ) {
    Name = std::move(nam);
    setIJ(II, JJ);
}

void PartScript::setIJ(int ii, int jj) {
    I = ii;
    J = jj;
}
