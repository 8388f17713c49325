/*
 * Fills a SlotController and builds its reel and line objects from a JSON machine file, stopping
 * with a ContentError that names the field at the first thing it cannot accept. One short-lived
 * reader walks the sections in a fixed order, since later ones lean on earlier ones: symbol names
 * become ids, the controller's tile count sets the row height, and the reels must exist before
 * lines can point at their read points. Reels and lines are staged, filled in and only then
 * activated. The component runs this when it wakes, and the static Build does the same for a
 * document already parsed.
 */
#include "game/core/machine_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/content/content_loader.h"
#include "engine/content/field_reader.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "game/core/machine_features.h"
#include "game/core/pay_line_view.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::MachineBuilder)

namespace {

using nlohmann::json;

// Also sizes the table of read points in ReadLines, which a row number from the file indexes
// directly.
constexpr int kRows = 3;                                // top, middle, bottom
constexpr const char* kLineComponent = "LineBehavior";  // draws a pay line; see PayLineView

// Controller fields that the machine file sets through its own sections.
const std::set<std::string> kOwnSections = {"payTable", "slotIcons", "slotGroupsBeh", "scatter_id",
                                            "wild_id",  "bonus_id",  "freespin_id"};

// Lives for a single Build call and keeps references to the document, the root object and the
// controller, so all three must outlast it.
class MachineReader {
public:
    MachineReader(const json& doc, const std::string& file, eng::GameObject& root,
                  SlotController& sc)
        : doc_(doc), root_(root), sc_(sc) {
        scope_.file = file;
    }

    // The order of the reads is part of the contract: names need ReadSymbols, row heights need
    // ReadController, and lines and features need the finished reel list.
    void Build() {
        if (!doc_.is_object()) Fail("", "a machine file is a JSON object");
        static const std::set<std::string> keys = {
            "name",     "symbols", "wild",     "scatter",    "bonus",  "freeSpin", "reels",
            "payTable", "lines",   "lineDots", "controller", "layout", "features"};
        // Checked before anything is read, so a misspelt optional section stops the build instead
        // of being ignored.
        for (auto it = doc_.begin(); it != doc_.end(); ++it)
            if (!keys.count(it.key())) Fail(it.key(), "unknown key");
        if (auto it = doc_.find("name"); it != doc_.end()) {
            if (!it->is_string()) Fail("name", "expected a text");
            sc_.machineName = it->get<std::string>();
        }
        ReadSymbols();
        ReadSpecial("wild", sc_.wild_id);
        ReadSpecial("scatter", sc_.scatter_id);
        ReadSpecial("bonus", sc_.bonus_id);
        ReadSpecial("freeSpin", sc_.freespin_id);
        ReadController();
        ReadReels();
        ReadPayTable();
        ReadLines();
        // Features are checked against the number of reels built and whether the file names a wild
        // and a scatter, so they follow those sections.
        if (auto it = doc_.find("features"); it != doc_.end())
            sc_.features = ReadFeatures(*it, scope_.file,
                                        {static_cast<int>(sc_.slotGroupsBeh.size()),
                                         doc_.contains("wild"), doc_.contains("scatter")});
        // Runs once every section is in place, so it sees the final lists and not half of them.
        sc_.ApplyInvariants();
    }

private:
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw eng::ContentError(scope_.file, "", field, what);
    }

    const json& List(const char* key, bool required) {
        // Static because the function returns a reference: callers can loop over a missing
        // optional list as over an empty one.
        static const json empty = json::array();
        auto it = doc_.find(key);
        if (it == doc_.end()) {
            if (required) Fail(key, "missing");
            return empty;
        }
        if (!it->is_array()) Fail(key, "expected a list");
        return *it;
    }

    // Builds the path shown in errors, such as "payTable[3]" for the fourth entry; nested calls
    // give "payTable[3].line[0]".
    static std::string At(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

    // A symbol's id is its position in this list, and the same number indexes slotIcons.
    // Reordering the list therefore renumbers the ids that strips, pay table and special symbols
    // resolve to.
    void ReadSymbols() {
        const json& symbols = List("symbols", true);
        if (symbols.empty()) Fail("symbols", "a machine needs at least one symbol");
        sc_.slotIcons.clear();
        for (size_t i = 0; i < symbols.size(); ++i) {
            const json& s = symbols[i];
            std::string field = At("symbols", i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                Fail(field, "each symbol needs a \"name\"");
            for (auto it = s.begin(); it != s.end(); ++it)
                if (it.key() != "name" && it.key() != "iconSprite" && it.key() != "addIconSprite")
                    Fail(field + "." + it.key(), "unknown key");
            std::string name = s["name"].get<std::string>();
            // Names must be unique, or an earlier symbol could no longer be reached by name.
            if (ids_.count(name)) Fail(field, "symbol '" + name + "' is listed twice");
            ids_[name] = static_cast<int>(i);
            // The default names chain: a symbol "cherry" loads "symbol_cherry" and
            // "symbol_cherry_light", while an iconSprite of "gold" moves the second default to
            // "gold_light".
            std::string icon = Text(s, "iconSprite", "symbol_" + name, field);
            std::string light = Text(s, "addIconSprite", icon + "_light", field);
            SlotIcon slotIcon;
            slotIcon.iconSprite = LoadSprite(icon, field + ".iconSprite");
            slotIcon.addIconSprite = LoadSprite(light, field + ".addIconSprite");
            sc_.slotIcons.push_back(slotIcon);
        }
    }

    // A missing key yields the fallback, but a key of the wrong type is an error, so a bad value
    // never turns silently into the default.
    std::string Text(const json& o, const char* key, std::string fallback,
                     const std::string& field) const {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_string()) Fail(field + "." + key, "expected a string");
        return o[key].get<std::string>();
    }

    std::shared_ptr<eng::Sprite> LoadSprite(const std::string& ref,
                                            const std::string& field) const {
        std::string error;
        auto sprite = eng::Assets::Load<eng::Sprite>(ref, &error);
        // A sprite that cannot be loaded stops the build, so no slot icon is stored with an empty
        // picture.
        if (!sprite) Fail(field, error);
        return sprite;
    }

    // Returns -1 for "any", which is accepted only where the caller allows it: pay table cells may
    // hold it, strips and special symbols may not.
    int SymbolId(const json& cell, const std::string& field, bool allowAny) const {
        if (!cell.is_string())
            Fail(field, allowAny ? "expected a symbol name or \"any\"" : "expected a symbol name");
        std::string name = cell.get<std::string>();
        // Tested before the lookup, so in a pay table the word "any" is the wildcard even if a
        // symbol carries that name.
        if (allowAny && name == "any") return -1;
        auto it = ids_.find(name);
        if (it == ids_.end()) Fail(field, "unknown symbol '" + name + "'");
        return it->second;
    }

    void ReadSpecial(const char* key, int& id) {
        // Without the key the controller's id keeps the value it had.
        if (doc_.contains(key)) id = SymbolId(doc_[key], key, false);
    }

    void ReadController() {
        auto it = doc_.find("controller");
        if (it == doc_.end()) return;
        if (!it->is_object()) Fail("controller", "expected an object of SlotController fields");
        // These names are refused first, with a message that points to the right section. Let
        // through, a raw id here could override one already resolved from a symbol name.
        for (auto f = it->begin(); f != it->end(); ++f)
            if (kOwnSections.count(f.key()))
                Fail("controller." + f.key(),
                     "set by the machine's own sections (symbols, reels, payTable, wild, ...)");
        eng::FieldReader reader(*it, scope_, "", "controller.");
        sc_.Fields(reader);
        // Comes after Fields, once the controller has asked the reader for the names it knows.
        reader.RejectUnknown();
    }

    void ReadReels() {
        const json& reels = List("reels", true);
        if (reels.empty()) Fail("reels", "a machine needs at least one reel");
        std::string prefabRef = "prefabs/reel.json";
        float spacing = 4.6f;
        if (auto layout = doc_.find("layout"); layout != doc_.end()) {
            if (!layout->is_object()) Fail("layout", "expected an object");
            for (auto f = layout->begin(); f != layout->end(); ++f)
                if (f.key() != "reelPrefab" && f.key() != "reelSpacing")
                    Fail("layout." + f.key(), "unknown key");
            prefabRef = Text(*layout, "reelPrefab", prefabRef, "layout");
            if (layout->contains("reelSpacing")) {
                eng::FieldReader reader(*layout, scope_, "");
                reader.Read((*layout)["reelSpacing"], spacing, "layout.reelSpacing");
            }
        }
        // Kept for ReadLines, which places its key dots by the same spacing.
        reelSpacing_ = spacing;
        std::string error;
        auto prefab = eng::Assets::Load<eng::Prefab>(prefabRef, &error);
        if (!prefab) Fail("layout.reelPrefab", error);

        // Read points over the centres of the three visible rows of the cylinder.
        const float rowHeight = SlotGroupBehavior::RowHeight(std::max(1, sc_.slotTilesCount));

        eng::World& world = root_.world();
        eng::Transform& holder = Child("Reels");
        // Reels are appended below in file order, so the index here is the reel number that rows
        // and line patterns use.
        sc_.slotGroupsBeh.clear();
        for (size_t i = 0; i < reels.size(); ++i) {
            const json& r = reels[i];
            std::string field = At("reels", i);
            if (!r.is_object() || !r.contains("strip") || !r["strip"].is_array() ||
                r["strip"].empty())
                Fail(field, "each reel needs a non-empty \"strip\" of symbol names");
            // The reel is built staged under the holder, which lets its strip, timing and read
            // points be set before it is activated.
            auto staged =
                eng::ContentLoader::BuildStaged(world, prefab->document, prefab->ref, &holder);
            eng::GameObject& reelObject = *staged.front();
            reelObject.SetName("Reel" + std::to_string(i + 1));
            // Centres the row of reels on the holder. Five reels at a spacing of 4.6 stand at
            // -9.2, -4.6, 0, 4.6 and 9.2.
            float x =
                (static_cast<float>(i) - static_cast<float>(reels.size() - 1) * 0.5f) * spacing;
            reelObject.transform().SetLocalPosition({x, 0, 0});
            auto* reel = reelObject.GetComponent<SlotGroupBehavior>();
            // The code below and ReadLines use the read points without further checks, so a prefab
            // lacking a part is refused here.
            if (!reel || !reel->TilesGroup || !reel->topRayCaster || !reel->middleRayCaster ||
                !reel->bottomRayCaster)
                Fail("layout.reelPrefab",
                     prefab->ref +
                         " needs a SlotGroupBehavior with TilesGroup and three read points");
            // The prefab may bring a strip of its own, and the file's symbols are appended, so the
            // old ones go first.
            reel->symbOrder.clear();
            const json& strip = r["strip"];
            for (size_t k = 0; k < strip.size(); ++k)
                reel->symbOrder.push_back(SymbolId(strip[k], At(field + ".strip", k), false));
            // The strip holds names, already turned into ids above, so it is taken out of a copy
            // and only timing keys reach the reel's fields.
            json timing = r;
            timing.erase("strip");
            // The list of allowed keys matters because Fields is handed this object: without it, a
            // machine file could set other reel fields too.
            for (auto f = timing.begin(); f != timing.end(); ++f)
                if (f.key() != "addRotateTime" && f.key() != "spinStartDelay" &&
                    f.key() != "spinStartRandomize" && f.key() != "spinSpeedMultiplier")
                    Fail(field + "." + f.key(), "unknown key");
            eng::FieldReader reader(timing, scope_, "", field + ".");
            reel->Fields(reader);
            // The offsets match the key dot formula in ReadLines, where row 0 lies one row height
            // up and row 2 one down.
            reel->topRayCaster->transform().SetLocalPosition({0, rowHeight, 0});
            reel->middleRayCaster->transform().SetLocalPosition({0, 0, 0});
            reel->bottomRayCaster->transform().SetLocalPosition({0, -rowHeight, 0});
            world.Activate(reelObject);  // the reel wakes and clamps its timing fields
            sc_.slotGroupsBeh.emplace_back(reel);
        }
    }

    // The section is optional: a file without it leaves the machine with an empty pay table.
    void ReadPayTable() {
        const json& table = List("payTable", false);
        sc_.payTable.clear();
        for (size_t i = 0; i < table.size(); ++i) {
            const json& e = table[i];
            std::string field = At("payTable", i);
            if (!e.is_object() || !e.contains("line") || !e["line"].is_array())
                Fail(field, "each entry needs a \"line\" of symbol names or \"any\"");
            for (auto f = e.begin(); f != e.end(); ++f)
                if (f.key() != "line" && f.key() != "pay" && f.key() != "freeSpins")
                    Fail(field + "." + f.key(), "unknown key");
            // An entry of another length never matches; CheckMachine warns about it once.
            const json& cells = e["line"];
            PayLine entry;
            // Cells are appended one by one, so whatever a fresh PayLine starts with must go
            // first.
            entry.line.clear();
            for (size_t k = 0; k < cells.size(); ++k)
                entry.line.push_back(SymbolId(cells[k], At(field + ".line", k), true));
            // Either amount may be left out and is then 0, so an entry can give free spins alone.
            entry.pay = Int(e, "pay", field);
            entry.freeSpins = Int(e, "freeSpins", field);
            sc_.payTable.push_back(entry);
        }
    }

    // Leaves the type check to the field reader and passes the full path along, so an error names
    // the exact entry.
    int Int(const json& o, const char* key, const std::string& field) {
        int value = 0;
        if (o.contains(key)) eng::FieldReader(o, scope_, "").Read(o[key], value, field + "." + key);
        return value;
    }

    // How every line draws its dots: LineBehavior's dot fields by name.
    struct DotStyle {
        std::shared_ptr<eng::Sprite> dotSprite;
        std::shared_ptr<eng::Material> dotMaterial;
        int dotSortingLayerID = 0;
        float dotDistance = 2;
        std::vector<eng::Color> dotColors;  // line j takes colour j, round the list

        template <class F>
        void Fields(F& f) {
            f("dotSprite", dotSprite);
            f("dotMaterial", dotMaterial);
            f("dotSortingLayerID", dotSortingLayerID);
            f("dotDistance", dotDistance);
            f("dotColors", dotColors);
        }
    };

    DotStyle ReadDotStyle() {
        DotStyle style;
        auto it = doc_.find("lineDots");
        // Without the section the defaults of DotStyle apply, which include no sprite, no material
        // and no colours.
        if (it == doc_.end()) return style;
        if (!it->is_object()) Fail("lineDots", "expected an object of pay-line dot fields");
        eng::FieldReader reader(*it, scope_, "", "lineDots.");
        style.Fields(reader);
        reader.RejectUnknown();
        // Written as a negated comparison so that NaN is refused too; the second test refuses
        // infinity.
        if (!(style.dotDistance > 0) || !std::isfinite(style.dotDistance))
            Fail("lineDots.dotDistance", "expected a spacing above 0");
        return style;
    }

    // A key dot's place in reel units: x 0 is the first reel's centre and 1 the next one's, y 0
    // the top row's centre and 2 the bottom row's.
    struct GridPoint {
        float reel, row;
    };

    // Without declared key dots the path runs from half a reel before the first reel through the
    // centre of every cell of the pattern to half a reel past the last.
    static std::vector<GridPoint> DerivedKeyDots(const std::vector<int>& rows) {
        // Rows 0, 1, 0 give the points (-0.5, 0), (0, 0), (1, 1), (2, 0) and (2.5, 0). The row
        // list must not be empty, which ReadRows ensures by asking for one row per reel of a
        // machine that has at least one.
        std::vector<GridPoint> points;
        points.push_back({-0.5f, static_cast<float>(rows.front())});
        for (size_t i = 0; i < rows.size(); ++i)
            points.push_back({static_cast<float>(i), static_cast<float>(rows[i])});
        points.push_back({static_cast<float>(rows.size()) - 0.5f, static_cast<float>(rows.back())});
        return points;
    }

    std::vector<GridPoint> DeclaredKeyDots(const json& list, const std::string& field) const {
        if (!list.is_array()) Fail(field, "expected a list of [reel, row] points");
        std::vector<GridPoint> points;
        for (size_t k = 0; k < list.size(); ++k) {
            const json& p = list[k];
            // Both numbers are checked to fit a float before the conversion below.
            if (!p.is_array() || p.size() != 2 || !eng::FitsFloat(p[0]) || !eng::FitsFloat(p[1]))
                Fail(At(field, k), "expected [reel, row]: two numbers in reel units");
            GridPoint g{p[0].get<float>(), p[1].get<float>()};
            if (!std::isfinite(g.reel) || !std::isfinite(g.row) || std::fabs(g.reel) > 100 ||
                std::fabs(g.row) > 100)
                Fail(At(field, k), "a key dot lies more than 100 reels or rows away");
            points.push_back(g);
        }
        // Too few points is only a warning: the line is still built and keeps its read points, so
        // just its drawing is lost.
        if (points.size() < 2)
            eng::LogWarning(scope_.file + ": " + field +
                            " has fewer than two key dots: the line is drawn without dots");
        return points;
    }

    std::vector<int> ReadRows(const json& rows, const std::string& field) const {
        // The count is compared with the reels already built, so this cannot run before ReadReels.
        if (!rows.is_array() || rows.size() != sc_.slotGroupsBeh.size())
            Fail(field, "expected one row (0 top, 1 middle, 2 bottom) per reel");
        std::vector<int> out;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Compared as a 64-bit value, so a huge number in the file is refused before the
            // conversion to int could cut it down to a valid row.
            if (!rows[i].is_number_integer() || rows[i].get<int64_t>() < 0 ||
                rows[i].get<int64_t>() >= kRows)
                Fail(At(field, i), "expected a row: 0 top, 1 middle, 2 bottom");
            out.push_back(rows[i].get<int>());
        }
        return out;
    }

    // A line is its row pattern, or { "rows": [...], "keyDots": [[reel, row], ...] }.
    void ReadLines() {
        // Read before the early return, so mistakes in "lineDots" are reported even for a machine
        // without lines.
        const DotStyle style = ReadDotStyle();
        const json& lines = List("lines", false);
        if (lines.empty()) return;
        const float rowHeight = SlotGroupBehavior::RowHeight(std::max(1, sc_.slotTilesCount));
        eng::World& world = root_.world();
        eng::Transform& holder = Child("Lines");
        for (size_t j = 0; j < lines.size(); ++j) {
            const json& entry = lines[j];
            std::string field = At("lines", j);
            std::vector<int> rows;
            std::vector<GridPoint> keys;
            // Both forms end in the same two lists: rows choose the read points, key dots only
            // shape the drawn path. Declared key dots therefore never change which cells belong to
            // the line.
            if (entry.is_object()) {
                for (auto f = entry.begin(); f != entry.end(); ++f)
                    if (f.key() != "rows" && f.key() != "keyDots")
                        Fail(field + "." + f.key(), "unknown key");
                if (!entry.contains("rows")) Fail(field, "a line object needs \"rows\"");
                rows = ReadRows(entry["rows"], field + ".rows");
                keys = entry.contains("keyDots")
                           ? DeclaredKeyDots(entry["keyDots"], field + ".keyDots")
                           : DerivedKeyDots(rows);
            } else {
                rows = ReadRows(entry, field);
                keys = DerivedKeyDots(rows);
            }

            char name[32];
            // Numbers start at 1 and are padded to two digits, so the first line is "Line01".
            std::snprintf(name, sizeof name, "Line%02u", static_cast<unsigned>(j + 1));
            eng::GameObject& lineObject = world.CreateStagedObject(name, &holder);
            PayLineView& line = AddLineView(lineObject);
            // Read points are added in reel order, one per reel. The rows were checked to be 0 to
            // 2 and to match the reel count, so neither index can run out of range.
            for (size_t i = 0; i < rows.size(); ++i) {
                SlotGroupBehavior& reel = *sc_.slotGroupsBeh[i];
                const eng::Ref<RayCaster>* row[kRows] = {&reel.topRayCaster, &reel.middleRayCaster,
                                                         &reel.bottomRayCaster};
                line.rayCasters.push_back(*row[rows[i]]);
            }
            LineDrawing drawing;
            drawing.dotSprite = style.dotSprite;
            drawing.dotMaterial = style.dotMaterial;
            drawing.dotSortingLayerID = style.dotSortingLayerID;
            drawing.dotDistance = style.dotDistance;
            // Colours repeat round the list: with three of them the fourth line, j = 3, takes the
            // first again. An empty list must be skipped, as the remainder by zero is undefined.
            if (!style.dotColors.empty())
                drawing.dotColor = style.dotColors[j % style.dotColors.size()];
            // Key dots over the reels' cells.
            const float firstReel = -static_cast<float>(sc_.slotGroupsBeh.size() - 1) * 0.5f;
            // Finds the holder made by ReadReels, so the points are converted from the space the
            // reels stand in, not from that of the "Lines" object.
            const eng::Transform& reels = Child("Reels");
            for (const GridPoint& key : keys)
                drawing.keyDots.push_back(reels.TransformPoint(
                    {(firstReel + key.reel) * reelSpacing_, (1 - key.row) * rowHeight, 0}));
            // The drawing is handed over while the object is still staged, so read points and dots
            // are both set when the line is activated.
            line.Draw(drawing);
            world.Activate(lineObject);
        }
    }

    // The scene's pay line component, by its content name: core draws no lines itself.
    PayLineView& AddLineView(eng::GameObject& lineObject) const {
        // Looking the component up by name spares this code an include of the class that draws.
        const eng::ComponentKind* kind = eng::ComponentRegistry::Find(kLineComponent);
        // The cast also fails for a component registered under that name that is no PayLineView,
        // and both cases end in the same error.
        PayLineView* view = kind ? dynamic_cast<PayLineView*>(
                                       &lineObject.AddComponent(kind->create(), kind->frameCalls))
                                 : nullptr;
        if (!view)
            Fail("lines", std::string("no pay line component '") + kLineComponent +
                              "' is registered to draw the lines");
        return *view;
    }

    // Finds or creates, so repeated calls with one name share a holder, and one already present
    // under the root is reused.
    eng::Transform& Child(const char* name) {
        if (eng::Transform* t = root_.transform().Find(name)) return *t;
        return root_.world().CreateObject(name, &root_.transform()).transform();
    }

    const json& doc_;
    eng::GameObject& root_;
    SlotController& sc_;
    eng::ContentScope scope_;
    // Filled by ReadSymbols and only looked up afterwards; a name used before that would count as
    // unknown.
    std::map<std::string, int> ids_;
    float reelSpacing_ = 4.6f;  // distance between reel centres
};

}  // namespace

// The file name is used only in messages and as the scope for reading fields; the document itself
// is already parsed.
void MachineBuilder::Build(const nlohmann::json& doc, const std::string& file,
                           eng::GameObject& root, SlotController& controller) {
    MachineReader(doc, file, root, controller).Build();
}

void MachineBuilder::Awake() {
    // The controller must sit on the same object, because the reels and lines are built beneath
    // that object. Without one the error carries the object's path, as no machine file has been
    // opened yet.
    auto* controller = gameObject().GetComponent<SlotController>();
    if (!controller)
        throw eng::ContentError("", gameObject().Path(), "MachineBuilder",
                                "needs a SlotController on the same object");
    Build(eng::ContentLoader::ParseFile(machine), machine, gameObject(), *controller);
}

}  // namespace Sorvo
