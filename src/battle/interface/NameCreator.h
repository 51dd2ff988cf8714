#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/AutoContainer.h"
#include "framework/BaseManager.h"

// Makes playful two-part names, an adjective followed by a one-character surname ("机智的赵"), drawing
// each part at random without repeats until Reset. Init must run before the first draw.
class NameCreator : public BaseManager<NameCreator> {
public:
    static constexpr size_t kNameCount = 28;

    bool Init(const ParamArray& pParas) override;
    // Copies both lists and fills two fresh bags with their indices.
    void AddNameList(const std::vector<std::string>& firstNames, const std::vector<std::string>& secondNames);
    // An adjective and a surname, no separator. Once a bag is empty (28 draws since the last Reset, or
    // no Init yet) it logs that and answers the empty text.
    std::string RandomName();
    // Every adjective and surname can be drawn again.
    void Reset();

    std::array<std::string, kNameCount> f{
        "机智的", "勇敢的", "可爱的", "疯狂的", "美丽的", "帅气的", "彪悍的", "漂亮的", "肥胖的", "萌萌的",
        "蠢萌的", "笔直的", "糊涂的", "灿烂的", "酷炫的", "秃头的", "沉重的", "绿色的", "狡猾的", "好吃的",
        "臭臭的", "发光的", "合格的", "敬业的", "缺氧的", "喵喵的", "热乎的", "摸鱼的"};
    // "关" stands twice (10 and 13).
    std::array<std::string, kNameCount> s{"赵", "钱", "孙", "李", "周", "吴", "郑", "王", "刘", "张",
                                          "关", "丁", "陈", "关", "杜", "森", "岛", "蒋", "齐", "史",
                                          "胡", "蔡", "凯", "任", "唐", "曾", "白", "北"};
    std::vector<std::string> mFirstNameList;
    std::vector<std::string> mSecondNameList;
    AutoContainer firstName;
    AutoContainer lastName;
};
