#pragma once
// The minimap: a top-down view around a followed target, with the roads and
// the map items of the scene and one current item (where the player is sent)
// that has its own marker. This component holds the map's state and works
// out what to draw; the drawing itself belongs to the user interface, into
// the rectangle of `view` (an interface element), or of its own object when
// that is one.
//
// Map coordinates: (0, 0) is the top-left corner of the view and (1, 1) the
// bottom-right; the target is at (0.5, 0.5). With `rotateWithTarget` the
// view turns so that the target's heading points up.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Minimap : public ComponentOf<Minimap> {
public:
    static constexpr const char* kTypeName = "Minimap";

    GameObject* target = nullptr;       // followed; the truck
    GameObject* currentItem = nullptr;  // where the player is sent now
    GameObject* itemMarker = nullptr;   // the object showing the current item, if any
    GameObject* view = nullptr;         // the interface element it is drawn into
    float viewRadius = 120.f;           // metres from the target to the view's edge
    bool rotateWithTarget = true;
    // The level's extent in world x and z, for a whole-map view.
    Vec2 worldMin{-500, -500}, worldMax{500, 500};

    void setTarget(GameObject* t) { target = t; }
    // Points the marker at `item` and shows it.
    void setCurrentItem(GameObject* item);
    // Hides the current item's marker (the item itself stays).
    void hideCurrentItemMarker();
    bool currentItemMarkerVisible() const { return m_markerVisible && currentItem; }

    struct MapPoint {
        Vec2 position;  // map coordinates, inside 0..1 when in view
        Color color;
        std::string icon;
        bool current = false;  // the current item's marker
        bool inView = false;
    };
    // Every active MinimapItem of the scene, plus the current item's marker
    // while it is shown; points outside the view are clamped to its edge.
    std::vector<MapPoint> points() const;
    struct MapRoad {
        Vec2 from, to;  // map coordinates, not clipped to the view
        float width;    // in map widths (1 = the whole view)
    };
    // Every active MinimapRoad of the scene that passes through the view.
    std::vector<MapRoad> roads() const;
    Vec2 toMap(Vec3 world) const;
    // Where a world point lies in the whole level, 0..1 along x and z.
    Vec2 toWorldMap(Vec3 world) const;
    float targetHeading() const;  // degrees, 0 = +Z

    void reflect(Reflector& r) override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;

private:
    bool m_markerVisible = true;
};

}  // namespace hv
