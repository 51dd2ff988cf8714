#pragma once

namespace engine {
class GameObject;
}

// What the hint panel needs of the home panel before the home panel has it: the home page's
// ticket-spending animation object, looked up where the home content puts it; null (logged once) when
// it is not there.
struct CompoundPanelStandIn {
    // KUI_CompoundPanel.AnimTicket: the ticket icon "Root_Top/Top/Root_endless/viticonn" of the home
    // panel, switched on while a ticket is spent.
    static engine::GameObject* AnimTicket();
};
