#pragma once

#include <cstdint>
#include <string>

class EnemyAttacked;
class ModeLogicManager;

// A battle's state folded into one number, so that two runs of one session with one seed can be
// compared by a single log line: both unit lists (type, state, HP and position of every unit, in list
// order), both golds and the enemy director's fields. Floats enter by their bits, so any difference in
// a run shows. Without a battle mode the lists count as empty.
uint64_t BattleStateHash(const ModeLogicManager& battle, const EnemyAttacked& director);

// The line a battle ends with: its result (victory, defeat or back home), what is left of both sides
// and the state hash in 16 hex digits, e.g.
// "battle: victory; 9 units against 0 monsters, gold 120 against 35; state hash 0123456789abcdef".
std::string BattleEndLine(const ModeLogicManager& battle, const EnemyAttacked& director);
