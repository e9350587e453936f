#pragma once
#include <cstdint>

#include "world/MapObj.h"
#include "world/MObjAIModel.h"

struct xnList;
struct ChatInfo;
struct EnemyBase;
class PathObj;
class ToopTip9Spr;
class StateCenter;

enum {
    MSKIN_BODY = 0,
    MSKIN_WEAPON = 1,
    MSKIN_HORSE = 2,
    MSKIN_MAX = 3,
};

enum {
    OBJ_ACTION_STAND = 0,
    OBJ_ACTION_RUN = 1,
    OBJ_ACTION_ATK1 = 2,
    OBJ_ACTION_ATK2 = 3,
    OBJ_ACTION_HURT = 4,
    OBJ_ACTION_HSTAND = 5,
    OBJ_ACTION_HRUN = 6,
    OBJ_ACTION_DEAD = 7,
    OBJ_ACTION_MAX = 8,
};

// An effect waiting for the view record to attach it.
struct MapObjEff {
    int32_t effId;
    int32_t offX;        // map pixels from the object
    int32_t offY;
    uint8_t flying;      // with an offset: flies from it onto the object
    uint32_t startTick;  // attach from this tick on
};

// A number waiting to float over the object.
struct MapObjNum {
    int32_t value;       // negative for damage, positive for healing
    int32_t style;
};

// A reported hit waiting for its landing time.
struct MapObjHit {
    int32_t value;
    uint8_t style;
    uint32_t tick;       // when it was queued
};

// A creature on the map as the client animates it between server messages.
class MapAIObj : public MapObj {
public:
    static constexpr uint32_t kAtkBusyMs = 600;
    static constexpr uint32_t kAtkCdMs = 1200;
    static constexpr uint32_t kHitDelayMs = 300;
    static constexpr uint32_t kRushBusyMs = 500;
    static constexpr uint32_t kHurtPoseMs = 300;
    static constexpr uint32_t kHitGiveUpMs = 1000;
    static constexpr uint32_t kTalkMinMs = 8000;
    static constexpr uint32_t kTalkSpreadMs = 5000;
    static constexpr uint16_t kFishState = 8111;
    static constexpr int kFishSpotEff = 262;
    static constexpr int kFishRange = 250;
    static constexpr int kWanderBlock = 128;

    MapAIObj();
    ~MapAIObj() override;

    // -v, the most negative value giving the most positive one.
    static int32_t Negate(int32_t v);

    virtual int GetAction();
    virtual void SetNAtk(MapAIObj* target);
    virtual void SetSkillAtk(MapAIObj* target);
    virtual void Update();
    virtual void RunAIModel();

    void AddEff(int effId, int offX, int offY, uint32_t delayMs, bool flying);
    void RemoveEff(int effId);
    void AddFightNum(int value, uint8_t style);
    void AddDelayHit(int value, uint8_t style);
    // Queues a landing time for the next hit; the oldest goes once kMostHitTimes wait.
    void AddHitTime(uint32_t tick);
    static constexpr int kMostHitTimes = 16;
    bool IsBusy();
    bool IsAtkCD() const;
    bool IsDead() const;
    void ObjDead();
    // Players only: replaces the speech bubble.
    void SetTalkInfo(const char* text);
    void SetTalkInfo(const ChatInfo* chat);
    // Forced straight move (charge or knock-back) that covers the distance in the time of
    // its type whatever the speed.
    void SetRush(int tx, int ty, uint8_t type);
    // While fishing: towards a fishing spot closer than 250 pixels; else the facing.
    uint8_t GetFishDir();
    // Heads for the point at the object's speed.
    void StartMove(int tx, int ty);
    // Advances towards the target by the time since the last update, carrying fractions.
    void MoveStep(uint32_t now);

    int32_t x, y;
    char name[20];
    char title[32];
    char line3[32];
    uint16_t skins[MSKIN_MAX];
    uint8_t actState;       // 0 idle, 1 moving, 2 normal attack, 3 skill attack
    uint8_t direction;
    int32_t rushTick;
    uint8_t rushType;
    int32_t maxHp;
    int32_t hp;
    uint32_t typeId;
    uint16_t speed;         // map pixels per second
    uint8_t speedChanged;
    int32_t targetX, targetY;
    uint32_t ownerId;
    uint8_t level;
    uint8_t camp;
    uint8_t mode;
    uint8_t vipLevel;
    int32_t linkId;
    MObjAIModel aiModel;
    EnemyBase* typeRecord;  // not owned
    PathObj* guidePoint;    // not owned
    ToopTip9Spr* talkBubble;
    xnList* effects;        // MapObjEff*, owned
    xnList* removedEffects; // effect ids
    xnList* fightNumbers;   // MapObjNum*, owned
    xnList* hitTimes;       // landing ticks
    StateCenter* states;    // owned
    MapAIObj* attackTarget; // not owned; cleared when the target goes
    uint8_t isBoss;
    uint32_t lastUpdate;    // NPCs: the tick of their next speech
    float vx, vy;
    float fracX, fracY;
    uint32_t hurtStamp;
    uint32_t hurtShown;
    int32_t busyUntil;
    int32_t attackCdUntil;
    xnList* pendingHits;    // MapObjHit*, owned

protected:
    // The common pose of a normal or skill attack.
    void _startAttack(MapAIObj* target, uint8_t state);
    void _updateHits(uint32_t now);
    void _npcTalk(uint32_t now);
    // Formation: takes the place of its slot beside the leader.
    void _followLeader();
    // Idle pets and wandering monsters stroll inside their 128-pixel block.
    bool _mayWander() const;
    ToopTip9Spr* _newBubble();
    void _dropBubble();
};

// A player's map object.
class MapPlayer : public MapAIObj {
public:
    MapPlayer();
    ~MapPlayer() override;

    uint8_t job;
    uint8_t sex;   // 1 male
};
