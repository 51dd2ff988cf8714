/*
 * Checks a machine of named states: registering a state initialises it, a change leaves the
 * current state and enters the next, and an update goes to the current state. The states used here
 * write what happens to them into one journal, and the tests compare it as a whole, which proves
 * the order of the calls and the absence of extra ones. Nothing is current until the first change
 * to a registered name.
 */
#include "framework/FsmMachine.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every hook into a journal shared by all states of one test, tagged with the state's name.
class RecordingState : public FsmState {
public:
    // Keeps a reference to the journal, so the journal must outlive every call made to the state.
    RecordingState(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}

    void Init(const ParamArray& pParas) override { journal_.push_back(name_ + ".Init" + Describe(pParas)); }
    void OnEnter(const ParamArray& pParas) override {
        journal_.push_back(name_ + ".OnEnter" + Describe(pParas));
    }
    void Update(float pDeltaTime) override {
        // std::to_string prints six decimals, so 0.25 appears as "0.250000" in the expected texts.
        journal_.push_back(name_ + ".Update " + std::to_string(pDeltaTime));
    }
    void OnExit(const ParamArray& pParas) override {
        journal_.push_back(name_ + ".OnExit" + Describe(pParas));
    }

private:
    // Gives an empty text for no parameters. A parameter that does not hold a std::string makes
    // any_cast throw.
    static std::string Describe(const ParamArray& pParas) {
        std::string text;
        for (const auto& p : pParas)
            text += " " + std::any_cast<std::string>(p);
        return text;
    }

    std::string name_;
    std::vector<std::string>& journal_;
};

class FsmMachineTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingState> Make(const std::string& name) {
        return std::make_shared<RecordingState>(name, journal);
    }
    // Wraps a std::string on purpose: a bare literal would be stored as a const char pointer, and
    // Describe could not cast it.
    static ParamArray Args(const std::string& text) { return ParamArray{std::any(text)}; }

    // Members are destroyed in reverse order, so the journal goes before the machine. A state that
    // the machine still holds must therefore not write to the journal from its destructor.
    FsmMachine machine;
    std::vector<std::string> journal;
};

TEST_F(FsmMachineTest, UpdateBeforeAnyChangeDoesNothing) {
    machine.Register("idle", Make("idle"), {});
    // Drops the Init entry made by registering, so an empty journal speaks for Update alone.
    journal.clear();
    machine.Update(0.5f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.CurState(), nullptr);
}

TEST_F(FsmMachineTest, ExitsTheCurrentStateBeforeEnteringTheNextWithTheSameParameters) {
    machine.Register("idle", Make("idle"), Args("a"));
    machine.Register("walk", Make("walk"), Args("b"));
    machine.ChangeState("idle", Args("x"));
    machine.Update(0.25f);
    machine.ChangeState("walk", Args("y"));
    machine.Update(1.0f);
    // The exit of "idle" carries "y", the parameter of the change that ends it, and not the "x" it
    // was entered with.
    EXPECT_EQ(journal, (std::vector<std::string>{"idle.Init a", "walk.Init b", "idle.OnEnter x",
                                                 "idle.Update 0.250000", "idle.OnExit y", "walk.OnEnter y",
                                                 "walk.Update 1.000000"}));
}

TEST_F(FsmMachineTest, ChangingToAnUnregisteredNameLeavesTheCurrentStateUntouched) {
    machine.Register("idle", Make("idle"), {});
    machine.ChangeState("idle", {});
    journal.clear();
    // The name has to be looked up before the current state is left; otherwise an OnExit entry
    // would appear and the update would reach nobody.
    machine.ChangeState("missing", {});
    machine.Update(2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"idle.Update 2.000000"}));
}

TEST_F(FsmMachineTest, ChangingToTheCurrentStateExitsAndEntersItAgain) {
    machine.Register("idle", Make("idle"), {});
    machine.ChangeState("idle", Args("first"));
    journal.clear();
    machine.ChangeState("idle", Args("second"));
    // There is no shortcut for a change to the same state, so it serves as a restart with new
    // parameters.
    EXPECT_EQ(journal, (std::vector<std::string>{"idle.OnExit second", "idle.OnEnter second"}));
}

TEST_F(FsmMachineTest, RegisteringANameTwiceKeepsTheFirstStateAndDoesNotInitialiseTheSecond) {
    // The labels differ from the registered name, so the journal shows which of the two objects
    // answered. The pointer is kept to compare identity afterwards.
    const auto first = Make("first");
    machine.Register("idle", first, {});
    machine.Register("idle", Make("second"), {});
    machine.ChangeState("idle", {});
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Init", "first.OnEnter"}));
    EXPECT_EQ(machine.CurState(), first.get());
}

}  // namespace
