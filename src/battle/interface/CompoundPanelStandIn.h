#pragma once

namespace engine {
class GameObject;
}

// What the hint panel needs of the home panel before the home panel has it: the host object of the home
// fight show and the home page's ticket-spending animation object. Both are looked up where the home
// content puts them; null (logged once) when they are not there.
struct CompoundPanelStandIn {
    // KUI_CompoundPanel.GetAttackShow: the scene object "AttackShow" of the home fight show.
    static engine::GameObject* GetAttackShow();
    // KUI_CompoundPanel.AnimTicket: the ticket icon "Root_Top/Top/Root_endless/viticonn" of the home
    // panel, switched on while a ticket is spent.
    static engine::GameObject* AnimTicket();
};
