#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/PacketListener.h"

struct xnList;
struct ZPacket;
class PacketReader;
class MapTileData;
class MapBarrier;
class MapFindPath;
class MObjActCtrl;
class MapSprObj;
class MapObj;
class MapAIObj;
class MapAIObjManager;
struct ObjSkinInfo;
class MapPlayerManager;

// One effect the map view draws for the map control: between two view records when the
// effect's kind is 7, else at a map point (a, b).
struct MapLinkEff {
    int32_t effId;
    intptr_t a;
    intptr_t b;
};

// The map the player is on and everything on it. One instance, g_pMapCenter.
enum { MAPPLATE_SIZE = 128 };  // side of a map plate in map pixels

class MapControl : public PacketListener {
public:
    static constexpr uint32_t kCrowdSlowFrames = 19;      // above this the crowd rule engages
    static constexpr uint32_t kCrowdResetMs = 120000;
    static constexpr uint32_t kBornEffDelayMs = 1000;
    static constexpr int32_t kFirstInstanceId = 1000;  // map ids of dungeon instances start here
    static constexpr int kNearTargetRange = 200;

    MapControl();
    ~MapControl() override;
    MapControl(const MapControl&) = delete;
    MapControl& operator=(const MapControl&) = delete;

    static MapControl* GetDefault();

    // Every packet of group 101 is taken, whatever its command; other groups are not.
    int PacketProcess(ZPacket* packet) override;

    // 1 on success, 0 when the map index has no view entry.
    int EnterMap(int nMapId, int nMapIndex);
    // The skins of the figures the tables place on a map, known before its packets come: its
    // NPCs (by the map's index) and the monsters of its spots (by the index, or by an
    // instance's own number), each skin once.
    static void TableSkinsOf(int nMapId, int nMapIndex, std::vector<ObjSkinInfo*>& out);
    // A dungeon instance's leave request names no destination: the player goes back to the
    // map it entered the instance from, whose table figures are held ahead from the request.
    void HoldLeaveFiguresAhead() const;
    void Update();

    int GetMapWidth() const;
    int GetMapHeight() const;

    bool LinkMapObj(MapAIObj* obj);
    bool DeLinkMapObj(MapObj* obj);
    // 1 when a view record lies at the map point; it becomes the selection.
    int CheckSelObj(int x, int y);
    // The best attack target around the own object (camp 0 friendly, 1 hostile, 2 either;
    // range a squared distance) becomes the selection.
    MapSprObj* SearchNearObj(int kind, uint32_t range, uint32_t id);
    // Kind 1 or 5 players, 2 pets, 3 monsters, 4 NPCs; null otherwise or when absent.
    MapAIObj* GetMapObj(uint8_t kind, uint32_t id);
    // NPCs and unknown kinds are never removed here.
    int RemoveMapObj(uint8_t kind, uint32_t id);
    // Dropped when either operand is 0; the time is not used.
    void AddMapEff(int effId, intptr_t a, intptr_t b, uint32_t time);
    void AddCharNAtkEff(MapAIObj* attacker, MapAIObj* target);
    bool CheckDispHitNum(MapAIObj* attacker, MapAIObj* target);
    void AskBornEff(MapAIObj* obj);
    // 0 none, 1 rain (with its sound), 11 two systems, others one "other/weather%d.plist".
    void SetWeather(int kind);
    // The fury flame from a map point, for 2000 ms.
    void PlayFuryEff(int x, int y);
    // "other/fire.plist" at a screen position; the request's id.
    int PlayerParticle(int x, int y, uint32_t durationMs, uint8_t motion);
    // Moves a particle to the screen position of a map point.
    void SetParticle(int particleId, int x, int y);
    // True when the line is blocked; with nearTarget a blocked end point closer than 200
    // pixels counts as clear.
    bool CheckLineBlock(int x1, int y1, int x2, int y2, bool nearTarget);

    int32_t weatherKind;
    int32_t weatherParticle;
    int32_t weatherSound;
    int32_t mapId;
    int32_t mapIndex;
    // The map (id, index) a run of dungeon instances was entered from; 0 outside one.
    int32_t enteredFromId = 0;
    int32_t enteredFromIndex = 0;
    int32_t viewLeft;
    int32_t viewBottom;
    uint32_t slowStamp;
    uint32_t slowFrames;
    MapTileData* tileData;        // not owned; null before a valid map
    MapBarrier* blockBarrier;     // owned
    MapBarrier* alphaBarrier;     // owned
    MapFindPath* pathFinder;      // owned
    MObjActCtrl* actCtrl;         // owned
    xnList* viewTiles;            // MapTileInfo*, not owned
    xnList* viewObjects;          // MapSprObj*, not owned
    xnList* effectsInView;        // MapEffectObj*, not owned
    xnList* effectsGone;          // MapEffectObj*, not owned
    xnList* gates;                // _TransPoint*, the gate table's list; not owned
    xnList* mapEffects;           // MapEffectObj*, MapEffectCfg's list; not owned
    xnList* linkEffects;          // MapLinkEff*, owned until the map view takes them
    MapAIObjManager* monsters;
    MapAIObjManager* pets;
    MapAIObjManager* npcs;
    MapPlayerManager* players;
    MapAIObj* myObj;
    uint32_t myId;
    uint8_t myKind;
    uint8_t shakeRequest;
    MapSprObj* selected;
    uint32_t enterTick;

    // The screen in map pixels.
    static int ScreenW();
    static int ScreenH();

private:
    // Group 101, one case per command (the map packets' own file).
    void _recvMonsterIn(PacketReader& r, bool second);
    void _recvPetIn(PacketReader& r);
    void _recvPlayerIn(PacketReader& r);
    void _recvEnterMap(PacketReader& r);
    void _recvHit(PacketReader& r);
    // Replaces an object's timed states with the whole records of the payload.
    void _recvStates(MapAIObj* obj, PacketReader& r, size_t countAt, size_t statesAt);
    // The second name line of a pet: its owner's name, or the fixed text.
    void _setPetTitle(MapAIObj* pet);
    void _clearLinkEffects();
    void _placeNpcs();
    void _updateView();
    // Clears every object's attack target that points at the object going away.
    friend class MapAIObj;
    void _forgetTarget(MapAIObj* obj);
};

extern MapControl* g_pMapCenter;
