// The short texts: result names, tooltips, kind names, messages, labels.
#include <array>

#include "platform/text_table.h"
#include "tools/mkdata/language_table.h"

namespace tools {
namespace {

constexpr int Cell(const TextRegion& region, int index) { return region.offset + region.width * index; }
// Kind names are addressed by their 32-byte cell number in the file.
constexpr int KindName(int cellNumber) { return cellNumber * KindNameCells.width; }
constexpr int Label(int number) { return number * LabelWidth; }

constexpr auto Texts = std::to_array<LanguageText>({
    // Result screen: every player's name in a campaign, then the local player's.
    {Cell(ResultNameCells, 0), u8"컴퓨터"},
    {Cell(ResultNameCells, 1), u8"플레이어"},

    // Tooltips, by command, as the panel buttons point at them.
    {Cell(TooltipCells, 0), u8"취소"},  // cancel, and back out of a build page
    {Cell(TooltipCells, 1), u8"정지"},
    {Cell(TooltipCells, 2), u8"이동"},
    {Cell(TooltipCells, 3), u8"집결지 지정"},
    {Cell(TooltipCells, 4), u8"공격"},
    {Cell(TooltipCells, 5), u8"곡식 수확"},
    {Cell(TooltipCells, 6), u8"수리"},
    {Cell(TooltipCells, 7), u8"건물 매각"},
    {Cell(TooltipCells, 8), u8"점령"},
    {Cell(TooltipCells, 9), u8"은폐 결계"},
    {Cell(TooltipCells, 10), u8"지뢰 제거"},
    {Cell(TooltipCells, 11), u8"지뢰 매설 (둥글게)"},  // seven round the layer
    {Cell(TooltipCells, 12), u8"지뢰 매설 (세로로)"},
    {Cell(TooltipCells, 13), u8"지뢰 매설 (가로로)"},
    {Cell(TooltipCells, 14), u8"모두 내리기"},
    {Cell(TooltipCells, 15), u8"기본 건물"},
    {Cell(TooltipCells, 16), u8"고급 건물"},
    {Cell(TooltipCells, 17), u8"치료"},
    {Cell(TooltipCells, 18), u8"집단 치유"},
    {Cell(TooltipCells, 19), u8"벼락 주문"},
    {Cell(TooltipCells, 20), u8"지진 주문"},
    {Cell(TooltipCells, 21), u8"농부를 병사로"},
    {Cell(TooltipCells, 22), u8"적 회유"},
    {Cell(TooltipCells, 23), u8"멸화탄 투하"},

    // Units, nation 0 (the kingdom) then nation 1 (the empire).
    {KindName(938), u8"농부"},
    {KindName(939), u8"일꾼"},
    {KindName(940), u8"궁수"},
    {KindName(941), u8"석궁병"},
    {KindName(942), u8"조총병"},
    {KindName(943), u8"소총병"},
    {KindName(944), u8"창병"},
    {KindName(945), u8"검병"},
    {KindName(946), u8"화전차"},  // rocket cart
    {KindName(947), u8"철갑차"},  // armoured carrier
    {KindName(948), u8"대전함"},
    {KindName(949), u8"철갑 전함"},
    {KindName(950), u8"수송선"},
    {KindName(951), u8"은밀 수송선"},  // hidden until seen close up
    {KindName(952), u8"쾌속선"},
    {KindName(953), u8"경전함"},
    {KindName(954), u8"수뢰"},  // both nations
    {KindName(955), u8"점령병"},
    {KindName(956), u8"탈취병"},
    {KindName(957), u8"지뢰병"},  // both nations
    {KindName(958), u8"수송 기구"},
    {KindName(959), u8"수송 비행선"},
    {KindName(960), u8"의병"},  // neutral, joins whoever comes near
    {KindName(961), u8"폭격 비행선"},
    {KindName(962), u8"화전 기구"},
    {KindName(963), u8"포격 비행정"},
    {KindName(964), u8"치유승"},
    {KindName(965), u8"치유 사제"},
    {KindName(966), u8"뇌전승"},
    {KindName(967), u8"대지 사제"},
    {KindName(968), u8"화포차"},
    {KindName(969), u8"중포 전차"},
    {KindName(970), u8"기마 궁수"},
    {KindName(971), u8"기사"},
    {KindName(972), u8"소달구지"},
    {KindName(973), u8"짐마차"},
    {KindName(974), u8"대공 화차"},
    {KindName(975), u8"멸화 비행선"},
    {KindName(976), u8"로켓 포함"},
    {KindName(977), u8"수뢰선"},

    // Buildings.
    {KindName(978), u8"본영"},
    {KindName(979), u8"사령부"},
    {KindName(980), u8"병영"},
    {KindName(981), u8"훈련소"},
    {KindName(982), u8"곡물 창고"},
    {KindName(983), u8"보급 창고"},
    {KindName(984), u8"조선소"},
    {KindName(985), u8"해군 조선소"},
    {KindName(986), u8"화차 공방"},
    {KindName(987), u8"병기 공창"},
    {KindName(988), u8"망루"},
    {KindName(989), u8"감시탑"},
    {KindName(990), u8"기구 공방"},
    {KindName(991), u8"비행선 격납고"},
    {KindName(992), u8"특무 공작소"},
    {KindName(993), u8"특무대 본부"},
    {KindName(994), u8"지뢰"},  // both nations
    {KindName(995), u8"사찰"},
    {KindName(996), u8"수도원"},
    {KindName(997), u8"봉화대"},  // the building that gives the minimap
    {KindName(998), u8"전령소"},
    {KindName(999), u8"마구간"},
    {KindName(1000), u8"기사단 막사"},
    {KindName(1001), u8"포대"},
    {KindName(1002), u8"포탑"},
    {KindName(1003), u8"호국사"},
    {KindName(1004), u8"전쟁 신전"},

    // The message line.
    {MSG_NO_MONEY, u8"자금이 부족합니다."},
    {MSG_CANNOT_BUILD, u8"그곳에는 지을 수 없습니다."},
    {MSG_NO_ROOM, u8"새 유닛이 나올 자리가 없습니다."},
    {MSG_LIMIT, u8"더 이상 유닛을 늘릴 수 없습니다."},
    {MSG_LOW_POWER, u8"마력이 부족합니다."},
    {MSG_TORPEDO_HIT, u8"아군 함선이 수뢰에 맞았습니다!"},
    {MSG_NO_CROP, u8"근처에 거둘 곡식이 없습니다."},
    {MSG_CONVERTED, u8"아군 병사가 적에게 회유당했습니다!"},
    {MSG_MINE_HIT, u8"아군이 지뢰를 밟았습니다!"},
    {MSG_TAKEN_OVER, u8"적에게 아군 시설을 빼앗겼습니다!"},
    {34464, u8"건물 자동 공격을 켰습니다."},
    {34528, u8"건물 자동 공격을 껐습니다."},
    {34912, u8"네트워크 게임에서는 건물 자동 공격을 바꿀 수 없습니다."},
    {34976, u8"님이 게임을 떠났습니다."},  // follows the player's name and a space
    {35040, u8"응답이 없어 네트워크 연결을 끊고 혼자 계속합니다."},

    // Menu and button labels; 1535 to 1537 are never shown.
    {Label(1516), u8"불러오기"},
    {Label(1517), u8"저장하기"},
    {Label(1518), u8"캠페인"},
    {Label(1519), u8"멀티플레이"},
    {Label(1520), u8"오프닝 영상"},
    {Label(1521), u8"게임 종료"},
    {Label(1522), u8"작전 목표"},
    {Label(1523), u8"환경 설정"},
    {Label(1524), u8"처음부터 다시"},  // back to the stage's briefing
    {Label(1525), u8"메인 메뉴로"},
    {Label(1526), u8"가람"},
    {Label(1527), u8"로칸"},
    {Label(1528), u8"가람 왕국"},
    {Label(1529), u8"로칸 제국"},
    {Label(1530), u8"취소"},
    {Label(1531), u8"확인"},
    {Label(1532), u8"비어 있음"},
    {Label(1533), u8"잘 익은 곡식"},    // a field as it first ripens
    {Label(1534), u8"다시 여문 곡식"},  // ripened again after a storm
    {Label(1538), u8"컴퓨터 대전"},
    {Label(1539), u8"네트워크 대전"},
});

}  // namespace

std::span<const LanguageText> InterfaceTexts() { return Texts; }

}  // namespace tools
