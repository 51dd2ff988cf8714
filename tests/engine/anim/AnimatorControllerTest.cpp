/*
 * Reads animator controllers from JSON text and checks the resulting structure or the warnings.
 * Names in the document become indices: transitions refer to states and parameters, states to
 * their transitions, and tracks to bindings that are shared across states. A bad part is dropped
 * with a warning that names the file and the state, and the rest of the controller stays usable. A
 * document that yields no usable state gives no controller at all.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// Handed to FromJson as the source of the document, so that the tests can look for it in the
// warnings.
constexpr const char* kFile = "assets/multi/kui_panel/panel.controller.json";

// The shape of the game's panels: a one-shot Enter, an idle Update loop, and Exit on a trigger.
constexpr const char* kPanel = R"({
  "parameters": [
    {"name": "Close", "type": "trigger"},
    {"name": "Open", "type": "bool", "default": true},
    {"name": "Level", "type": "int", "default": 3},
    {"name": "Speed", "type": "float", "default": 1.5}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Enter",
    "states": [
      {"name": "Enter", "length": 0.3,
       "tracks": [
         {"path": "", "property": "scale", "keys": [[0, [0.6, 0.6, 1]], [0.3, [1, 1, 1]]]},
         {"path": "Frame", "property": "alpha", "curve": [[0, 0], [0.3, 1]]}
       ],
       "events": [{"time": 0.3, "function": "OnEnterDone", "argument": 2},
                  {"time": 0.1, "function": "Ping", "argument": "hi"}]},
      {"name": "Update", "length": 1, "loop": true, "speedParameter": "Speed"},
      {"name": "Exit",
       "tracks": [{"path": "", "property": "scale", "keys": [[0, 1], [0.25, 0]]}]}
    ],
    "transitions": [
      {"from": "Enter", "to": "Update", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
      {"from": "Any", "to": "Exit", "conditions": [{"parameter": "Close", "mode": "If"}],
       "canTransitionToSelf": false}
    ]
  }]
})";

std::shared_ptr<AnimatorController> Parse(const std::string& text) {
    // The JSON parser throws on invalid text, so every document here has to be well-formed. What
    // the tests get wrong on purpose is the meaning, not the syntax.
    return AnimatorController::FromJson("panel", nlohmann::json::parse(text), kFile);
}

}  // namespace

TEST(AnimatorController, ReadsParametersStatesTracksEventsAndTransitions) {
    LogCapture log;
    const auto c = Parse(kPanel);
    ASSERT_TRUE(c);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Records().empty()) << log.Records().front().text;

    ASSERT_EQ(c->Parameters().size(), 4u);
    EXPECT_EQ(c->Parameters()[0].type, AnimatorParameterType::Trigger);
    EXPECT_TRUE(c->Parameters()[1].defaultBool);
    EXPECT_EQ(c->Parameters()[2].defaultInt, 3);
    EXPECT_FLOAT_EQ(c->Parameters()[3].defaultFloat, 1.5f);

    ASSERT_EQ(c->Layers().size(), 1u);
    const AnimatorLayer& layer = c->Layers()[0];
    ASSERT_EQ(layer.states.size(), 3u);
    EXPECT_EQ(layer.defaultState, 0);
    const AnimatorState& enter = layer.states[0];
    EXPECT_FLOAT_EQ(enter.length, 0.3f);
    EXPECT_FALSE(enter.loop);
    ASSERT_EQ(enter.tracks.size(), 2u);
    // The mask has one bit for each animated channel: x, y and z for scale, and a single bit for
    // alpha below.
    EXPECT_EQ(enter.tracks[0].mask, 0b111);
    EXPECT_FLOAT_EQ(enter.tracks[0].curves[0].Evaluate(0.0f), 0.6f);
    // Channel 2 is z, which is 1 in both keys, so it is still 1 halfway through. Channel 0 starts
    // at 0.6.
    EXPECT_FLOAT_EQ(enter.tracks[0].curves[2].Evaluate(0.15f), 1.0f);
    EXPECT_EQ(enter.tracks[1].mask, 0b1);
    ASSERT_EQ(enter.events.size(), 2u);
    EXPECT_EQ(enter.events[0].function, "Ping");  // sorted by time
    // The argument keeps the type it has in the JSON, text here and a whole number below. std::get
    // throws if the variant holds another type.
    EXPECT_EQ(std::get<std::string>(enter.events[0].argument), "hi");
    EXPECT_EQ(std::get<int32_t>(enter.events[1].argument), 2);

    // "Speed" was resolved to its index in the parameter list.
    EXPECT_EQ(layer.states[1].speedParameter, 3);
    // Without a length, a state lasts until its last key.
    EXPECT_FLOAT_EQ(layer.states[2].length, 0.25f);

    ASSERT_EQ(layer.transitions.size(), 2u);
    // Transitions are stored once in the layer and referred to by index. Those from "Any" are
    // listed on the layer, the others on the state they start from.
    EXPECT_EQ(layer.anyStateTransitions, std::vector<int32_t>{1});
    EXPECT_EQ(enter.transitions, std::vector<int32_t>{0});
    EXPECT_TRUE(layer.transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(layer.transitions[0].duration, 0.1f);
    EXPECT_FALSE(layer.transitions[1].canTransitionToSelf);
    EXPECT_EQ(layer.transitions[1].conditions[0].parameter, 0);

    // Both scale tracks animate the same property of the same object: one binding.
    ASSERT_EQ(c->Bindings().size(), 2u);
    EXPECT_EQ(layer.states[2].tracks[0].binding, enter.tracks[0].binding);
    // Bindings are numbered in the order they first appear: the scale of the root object is 0 and
    // the alpha of "Frame" is 1.
    EXPECT_EQ(c->Bindings()[1].path, "Frame");
    EXPECT_EQ(c->Bindings()[1].property, AnimatedProperty::Alpha);

    EXPECT_EQ(c->FindState(0, "Exit"), 2);
    // A state can be found by its bare name or with the layer name in front.
    EXPECT_EQ(c->FindState(0, "Base Layer.Exit"), 2);
    EXPECT_EQ(c->FindStateByHash(0, AnimatorStringToHash("Update")), 1);
    // A name that is not found gives -1, so the result must be checked before it is used as an
    // index.
    EXPECT_EQ(c->FindParameter("Nope"), -1);
}

TEST(AnimatorController, AcceptsASingleLayerWrittenAtTheTopLevel) {
    const auto c = Parse(R"({"states": [{"name": "Idle", "loop": true}],
                             "transitions": []})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Layers().size(), 1u);
    EXPECT_EQ(c->Layers()[0].name, "Base Layer");
    // With neither a length nor tracks to take one from, a state lasts one second.
    EXPECT_FLOAT_EQ(c->Layers()[0].states[0].length, 1.0f);
}

TEST(AnimatorController, ReadsEveryTrackForm) {
    // The tracks show the different ways to write channels: curves by axis name, a list with null
    // for channels left out, a hex colour or a list of numbers, and a single number for a uniform
    // scale.
    const auto c = Parse(R"({"states": [{"name": "S", "length": 1, "tracks": [
        {"path": "A", "property": "position", "curves": {"y": [[0, -80], [1, 0]]}},
        {"path": "A", "property": "rotation", "curves": [null, null, [[0, 0], [1, 90]]]},
        {"path": "B", "property": "color", "keys": [[0, "#FF000080"], [1, [0, 0, 1]]], "interpolation": "linear"},
        {"path": "B", "property": "active", "keys": [[0, false], [0.5, true]]},
        {"path": "", "property": "float:_Die_off", "keys": [[0, 0], [1, 1]], "interpolation": "constant"},
        {"path": "", "property": "scale", "keys": [[0, 0.5], [1, 2]]}
    ]}]})");
    ASSERT_TRUE(c);
    const auto& tracks = c->Layers()[0].states[0].tracks;
    ASSERT_EQ(tracks.size(), 6u);
    // Only y has a curve, so only bit 1 is set. The rotation below has only z, which is bit 2.
    EXPECT_EQ(tracks[0].mask, 0b010);
    EXPECT_FLOAT_EQ(tracks[0].curves[1].Evaluate(0.0f), -80.0f);
    EXPECT_EQ(tracks[1].mask, 0b100);
    EXPECT_EQ(tracks[2].mask, 0b1111);
    // Alpha starts at hex 80, which is 128 / 255, or about 0.502. The second key gives no alpha
    // and counts as 1, so the middle is about 0.751.
    EXPECT_NEAR(tracks[2].curves[3].Evaluate(0.5f), (128.0f / 255.0f + 1.0f) / 2.0f, 1e-5f);  // linear
    EXPECT_FLOAT_EQ(tracks[3].curves[0].Evaluate(0.49f), 0.0f);                               // stepped
    EXPECT_FLOAT_EQ(tracks[3].curves[0].Evaluate(0.5f), 1.0f);
    // Constant interpolation holds the first value right up to the next key.
    EXPECT_FLOAT_EQ(tracks[4].curves[0].Evaluate(0.99f), 0.0f);
    // The part after "float:" is the property's own name and is kept in the binding. The cast is
    // needed because track indices are signed.
    EXPECT_EQ(c->Bindings()[static_cast<size_t>(tracks[4].binding)].floatName, "_Die_off");
    EXPECT_FLOAT_EQ(tracks[5].curves[1].Evaluate(0.0f), 0.5f);  // a number is a uniform scale
}

TEST(AnimatorController, LogsBadPartsWithTheFileAndStateAndKeepsTheRest) {
    // One bad state, or one good state with a bad transition, together with the pieces of text its
    // warning must contain. A null transition means that the document has no "transitions" list.
    struct Case {
        const char* state;  // JSON of one state, put beside a good one
        const char* transition;
        std::vector<const char*> expected;  // all in one log line
    };
    const std::vector<Case> cases = {
        {R"({"name": "Enter", "tracks": [{"property": "glow", "curve": [[0, 1]]}]})",
         nullptr,
         {kFile, "state 'Enter'", "unknown property 'glow'"}},
        {R"({"name": "Enter", "tracks": [{"property": "scale", "keys": [[0, [1, 2]]]}]})",
         nullptr,
         {kFile, "state 'Enter'", "(scale)", "key 0"}},
        {R"({"name": "Enter", "tracks": [{"property": "alpha", "curve": [[0]]}]})",
         nullptr,
         {kFile, "state 'Enter'", "track 0 (alpha)"}},
        {R"({"name": "Enter", "events": [{"time": 0.1}]})", nullptr, {kFile, "state 'Enter', event 0"}},
        {R"({"name": "Enter", "length": -1})", nullptr, {kFile, "state 'Enter'", "\"length\""}},
        {R"({"name": "Enter", "length": 1, "events": [{"time": 2, "function": "Late"}]})",
         nullptr,
         {kFile, "state 'Enter'", "'Late'", "never fires"}},
        {R"({"name": "Enter"})",
         R"({"from": "Enter", "to": "Nope", "hasExitTime": true})",
         {kFile, "state 'Enter', transition to 'Nope'", "no such state"}},
        {R"({"name": "Enter"})",
         R"({"from": "Enter", "to": "Idle", "conditions": [{"parameter": "Missing"}]})",
         {kFile, "state 'Enter', transition to 'Idle'", "unknown parameter 'Missing'"}},
        {R"({"name": "Enter"})",
         R"({"from": "Enter", "to": "Idle", "conditions": [{"parameter": "Open", "mode": "Greater"}]})",
         {kFile, "state 'Enter', transition to 'Idle'", "does not fit"}},
        {R"({"name": "Enter"})",
         R"({"from": "Enter", "to": "Idle"})",
         {kFile, "state 'Enter', transition to 'Idle'", "needs a condition or an exit time"}},
        {R"({"name": "Enter"})",
         R"({"from": "Nowhere", "to": "Idle", "hasExitTime": true})",
         {kFile, "'Nowhere'", "neither a state nor \"Any\""}},
        {R"({"name": "Idle"})", nullptr, {kFile, "state 'Idle'", "declared twice"}},
    };
    for (const Case& c : cases) {
        // Every document starts with the bool parameter "Open" and a good state "Idle", and the
        // case's state follows. This is why a second "Idle" counts as declared twice.
        std::string doc =
            R"({"parameters": [{"name": "Open", "type": "bool"}], "states": [{"name": "Idle"}, )";
        doc += c.state;
        doc += "]";
        if (c.transition != nullptr) doc += std::string(R"(, "transitions": [)") + c.transition + "]";
        doc += "}";
        LogCapture log;
        const auto controller = Parse(doc);
        ASSERT_TRUE(controller) << doc;
        bool found = false;
        for (const LogRecord& r : log.Records()) {
            // All pieces have to be in the same warning. Fragments spread over several lines would
            // not tell a reader which state the problem belongs to.
            bool all = r.level == LogLevel::Warning;
            for (const char* piece : c.expected)
                all = all && r.text.find(piece) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << doc
                           << "\nlogged: " << (log.Records().empty() ? "nothing" : log.Records()[0].text);
        // The good state has to survive whatever was wrong beside it.
        EXPECT_GE(controller->FindState(0, "Idle"), 0);
        // Each case has either no transition or a bad one, so after dropping the bad part none may
        // be left.
        EXPECT_TRUE(controller->Layers()[0].transitions.empty()) << doc;
    }
}

TEST(AnimatorController, FallsBackToTheFirstStateForAnUnknownDefault) {
    LogCapture log;
    const auto c = Parse(R"({"layers": [{"name": "UI", "defaultState": "Start",
                              "states": [{"name": "Idle"}, {"name": "Open"}]}]})");
    ASSERT_TRUE(c);
    // Index 0 is "Idle", the first state in the list. The unknown default costs a warning but not
    // the controller.
    EXPECT_EQ(c->Layers()[0].defaultState, 0);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "layer 'UI': default state 'Start' is not one of its states"));
}

TEST(AnimatorController, RefusesADocumentWithoutAUsableState) {
    // Four ways to end up without a state: the document is a list, it has no states, its only
    // state has no name, or its layer's list is empty.
    for (const char* doc : {R"([1, 2])", R"({"parameters": []})", R"({"states": [{"length": 1}]})",
                            R"({"layers": [{"name": "A", "states": []}]})"}) {
        LogCapture log;
        EXPECT_FALSE(Parse(doc)) << doc;
        EXPECT_TRUE(log.Has(LogLevel::Warning, kFile)) << doc;
    }
}
