#pragma once

// The enemy director's raid and call-for-help fields that the monsters and their spawners read and write.
// They go through these accessors so that this code builds against a director that does not carry a
// field yet: such a field then reads false (or 0) and a write to it is dropped. Once every field is
// there they are plain reads and writes.

namespace director_flags {

#define LANEKEEP_DIRECTOR_FLAG(Field, Type)                 \
    template <class Director>                               \
    Type Get##Field(const Director& director) {             \
        if constexpr (requires { director.Field; })         \
            return static_cast<Type>(director.Field);       \
        else                                                \
            return Type{};                                  \
    }                                                       \
    template <class Director>                               \
    void Set##Field(Director& director, Type value) {       \
        if constexpr (requires { director.Field = value; }) \
            director.Field = value;                         \
        else                                                \
            (void)value;                                    \
    }

// Monsters made now answer a call for help and enter in front of the enemy base.
LANEKEEP_DIRECTOR_FLAG(IsCallChangePost, bool)
// A raid or tower assault has crossed the middle line.
LANEKEEP_DIRECTOR_FLAG(IsOverMidline, bool)
// The raid schedule of a strike level.
LANEKEEP_DIRECTOR_FLAG(IsQixiTance, bool)
LANEKEEP_DIRECTOR_FLAG(IsCanRaid, bool)
LANEKEEP_DIRECTOR_FLAG(IsCanRaidInterdict, bool)
LANEKEEP_DIRECTOR_FLAG(IsRaid, bool)
LANEKEEP_DIRECTOR_FLAG(IsRaidInterdict, bool)
// Seconds of a strike battle, held at 60.
LANEKEEP_DIRECTOR_FLAG(skirtTime, float)

#undef LANEKEEP_DIRECTOR_FLAG

}  // namespace director_flags
