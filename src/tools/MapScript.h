// The road grid of a terrain tile as the grid map editor sees it: which road piece stands in
// each 50 m cell, under the scene object `road`.
//
// Cell (i, j) is column i, row j. Column i lies 50 m further along +x than column i - 1, and
// row j 50 m further along -z than row j - 1. The three grids are parallel lists of columns,
// each a list of cells by row; an empty cell holds no object, the empty name and false.
// Used while the world is built, never during a drive.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace engine {
class Terrain;
}

class MapScript : public engine::Behaviour {
public:
    static constexpr float kCellSize = 50.0f;   // metres between neighbouring cells

    engine::GameObject* road = nullptr;   // parent of every placed piece
    std::vector<std::vector<engine::GameObject*>> Parts;
    std::vector<std::vector<std::string>> partsnames;
    std::vector<std::vector<bool>> partsExist;

    // The editor's icons (TextureManager holds the same set by id).
    engine::Texture* empty = nullptr;
    engine::Texture* Straight13 = nullptr;
    engine::Texture* Straight24 = nullptr;
    engine::Texture* Turn12 = nullptr;
    engine::Texture* Turn23 = nullptr;
    engine::Texture* Turn34 = nullptr;
    engine::Texture* Turn41 = nullptr;
    engine::Texture* ThreeWay123 = nullptr;
    engine::Texture* ThreeWay234 = nullptr;
    engine::Texture* ThreeWay341 = nullptr;
    engine::Texture* ThreeWay412 = nullptr;
    engine::Texture* fourway = nullptr;

    // Editor options.
    bool up = false;
    bool dowm = false;
    bool left = false;
    bool right = false;
    bool ShowBoundries = false;

    int ColumnS = 0;   // current grid size, cells
    int Rows = 0;

    engine::Terrain* ter = nullptr;   // the terrain the grid lies on; may be none

    MapScript();
    static void Reflect(engine::Reflector<MapScript>& r);

    // Cell access. Getpartexist answers false outside the grid; the others expect a cell
    // inside it and, outside, log one error line and change or give nothing.
    bool Getpartexist(int i, int j) const;
    void setpartexist(int i, int j, bool exist);
    std::string getpartname(int i, int j) const;
    void Setpartname(int i, int j, std::string newname);
    engine::GameObject* getpart(int i, int j) const;
    void setpart(int i, int j, engine::GameObject* G);   // a null object is ignored
    // Destroys the cell's object at once; the grids keep the cell's name and flag (the object
    // reads as null from then on).
    void Destroypart(int i, int j);
    void createPart(int i, int j, engine::Texture* te);
    engine::Terrain* GetTerrain() const { return ter; }
    void SetTerrain(engine::Terrain* terr) { ter = terr; }

    // Grid shape.
    void resetParts(int CC, int RR);
    void resetnames(int CC, int RR);
    void resetpartexist(int CC, int RR);
    // Rebuilds the grids (CC columns × RR rows) from the PartScript of each child of `road`.
    void ResetTheMap(int CC, int RR);
    void updateColumns(int CC, int RR);
    // Grows every grid to at least newcolumns × NewRows; never removes a cell.
    void AdjustArrays(int newcolumns, int OldColumns, int NewRows, int oldRows);
    // An empty row 0 in the first `columncount` columns; their pieces move 50 m along -z.
    void AddRowAtFirst(int columncount);
    // An empty column 0 of `ColumnCount` cells; every piece moves 50 m along +x.
    void AddAColumnAtFirst(int ColumnCount);

protected:
    bool ticks() const override { return false; }

private:
    // Renumbers the piece in cell (i, j) and moves it by `offset` metres (world frame).
    void MovePiece(int i, int j, const engine::Vec3& offset);
};
