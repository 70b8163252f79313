#pragma once
// Lists of buttons made at run time from a template (the first child of a container), as
// the language box and the more-games box build them.
#include <cstddef>
#include <vector>

class GameObject;

namespace ButtonList {
// Children that stay past this frame: buttons destroyed by a reopening are gone only at
// its end, and must not count as positions.
std::vector<GameObject*> LiveChildren(const GameObject* parent);
// Places `copy` as entry `index` of a grid that starts at `first`: `columns` a row
// (0: all in one row), `spacing` canvas units apart, rows going down.
void Place(const GameObject* first, GameObject* copy, size_t index, size_t columns, float spacing);
}  // namespace ButtonList
