// The tag on every road piece placed by the grid map editor: the piece's name and the grid
// cell it stands in (column I along +x, row J along -z, 50 m apart).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include <string>

class PartScript : public engine::Component {
public:
    std::string Name;
    int I = 0;   // column
    int J = 0;   // row

    static void Reflect(engine::Reflector<PartScript>& r);

    void Set(std::string nam, int II, int JJ);
    void SetName(std::string nam) { Name = std::move(nam); }
    const std::string& GetName() const { return Name; }
    int GetI() const { return I; }
    int GetJ() const { return J; }
    void setIJ(int ii, int jj);

protected:
    bool ticks() const override { return false; }
};
