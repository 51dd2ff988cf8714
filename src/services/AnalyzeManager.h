#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/BaseManager.h"

// One analytics event object as the publisher's bridge reads it: "{", the pairs `"key": value` joined
// by ",", then "}", in the order they were added. Integers are numbers; a text is typed by its content
// (TypedValue). Texts are escaped (quotes, backslashes, control characters) so the object always reads.
class HEEvent {
public:
    HEEvent& Int(const std::string& key, int64_t value);
    // A value given as text, typed by its content; nullopt is null.
    HEEvent& Value(const std::string& key, const std::optional<std::string>& value);
    std::string ToText() const;
    bool Empty() const { return pairs_.empty(); }

    // The JSON of a text by content: a decimal number as a number, "true"/"false" as literals, "null"
    // (and no text) as null, "" as the empty string, "[...]" or "{...}" that read as JSON as that array or
    // object, a text in single or double quotes as its inner text, anything else as the text.
    static std::string TypedValue(const std::optional<std::string>& value);
    // A JSON string literal of the text, escaped.
    static std::string Quote(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// The publisher's analytics: user activity, loading steps, stages, the advertisement funnel, level-ups
// and tutorial steps, each an HEEvent handed to the channel bridge.
class AnalyzeManager : public BaseManager<AnalyzeManager> {
public:
    // The back-end: the platform's channel bridge. Init does nothing; the others are the bridge's calls.
    class AnalyzeBase {
    public:
        virtual ~AnalyzeBase() = default;
        virtual void Init() {}
        virtual void SetUserLevel(const std::string& level) = 0;
        virtual void SendHEEvent(const std::string& mainParam,
                                 const std::optional<std::string>& subParam) = 0;
        virtual void SendAFEvent(const std::string& key, const std::string& param) = 0;
        // The user id; nullopt without the bridge.
        virtual std::optional<std::string> GetUDID() = 0;
        virtual void Register() = 0;
    };
    // The channel bridge through the platform bridge (the class's getInstance() when constructed).
    class AndroidAnalyze : public AnalyzeBase {
    public:
        AndroidAnalyze();
        void SetUserLevel(const std::string& level) override;
        void SendHEEvent(const std::string& mainParam, const std::optional<std::string>& subParam) override;
        void SendAFEvent(const std::string& key, const std::string& param) override;
        std::optional<std::string> GetUDID() override;
        void Register() override;
        // The bridge object was obtained.
        bool jo = false;

    private:
        std::optional<std::string> Call(const std::string& method,
                                        const std::vector<std::optional<std::string>>& args);
    };

    AnalyzeManager();
    bool Init(const ParamArray& pParas) override;

    // Registers a new user; sent once per installation.
    void User_New();
    // The loading-step event with "step" = value.
    void User_Load(const std::string& value);
    // The user-activity event; "gofront": 1 is added unless key is 1 (1 is the start of the game).
    void User_Active(int32_t key);
    // The tutorial-guide event with its step text.
    void User_Guid(const std::string& guidId);
    // Hands the level text to the bridge as the user's level.
    void SetUserLevel(const std::string& level);
    // The level-up event.
    void UserLevelUp(int32_t oldLevel, int32_t newLevel);
    // A new advertisement session id: the bridge's user id followed by the synchronised time in ms.
    std::string GetNewAdsId();

    // Stage events: their fields go in the extra object.
    void Level_Start(const std::string& play_id, int32_t current_stage, const std::string& soilder_level,
                     const std::string& front_buff, int32_t is_restart, int32_t is_adjust);
    void Level_Over(const std::string& play_id, int32_t result, int32_t stage_time, int32_t score,
                    int32_t super_solider_times, int32_t is_retry);

    // The advertisement funnel.
    void AdsSceneExpose(const std::string& main_feature, const std::string& sub_feature);
    void AdsSceneClick(const std::string& main_feature, const std::string& sub_feature,
                       const std::string& error_code);
    void AdsExposure(const std::string& main_scene, const std::string& sub_scene,
                     const std::string& reward_type, const std::string& reward_name,
                     const std::string& reward_num);
    void AdsClick(const std::string& main_scene, const std::string& sub_scene,
                  const std::string& ad_session_id, const std::string& reward_type,
                  const std::string& reward_name, const std::string& reward_num, const std::string& ad_state,
                  const std::string& error_code);
    void AdsVideoStart(const std::string& main_scene, const std::string& sub_scene,
                       const std::string& ad_session_id, const std::string& reward_type,
                       const std::string& reward_name, const std::string& reward_num,
                       const std::string& ad_source);
    void AdsVideoClose(const std::string& main_scene, const std::string& sub_scene,
                       const std::string& ad_session_id, const std::string& reward_type,
                       const std::string& reward_name, const std::string& reward_num,
                       const std::string& ad_source, const std::string& ad_result,
                       const std::string& error_code);
    void AdsVideoReward(const std::string& main_scene, const std::string& sub_scene,
                        const std::string& ad_session_id, const std::string& reward_type,
                        const std::string& reward_name, const std::string& reward_num,
                        const std::string& ad_source, const std::string& ad_result,
                        const std::string& get_reward);
    void InterstitialStart(const std::string& main_scene, const std::string& sub_scene,
                           const std::string& ad_session_id, const std::string& ad_source);
    void InterstitialClose(const std::string& main_scene, const std::string& sub_scene,
                           const std::string& ad_session_id, const std::string& ad_result,
                           const std::string& error_code);

    // The advertisement manager's side of the funnel: whether the rewarded placement is ready, and the
    // requests to load a placement. The advertisement manager sets them; until then readiness is
    // PlayerDate.isRewardAdReady and a load request is only logged.
    std::function<bool()> RewardedReady;
    std::function<void()> LoadRewarded;
    std::function<void()> LoadInterstitial;

    std::unique_ptr<AnalyzeBase> analyze;

private:
    void Send(const HEEvent& main, const HEEvent* extra, bool reward = false);
    bool IsRewardedReady() const;
    void RequestRewardedLoad();
};
