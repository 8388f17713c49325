#pragma once
// The state of a social-network login, and whether the player was logged in when the game last
// ran. Nothing in the game drives a login yet; the fields and events are there for that feature.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace Sorvo {

enum class FBState { Free = 0, Login = 1, LoadData = 2 };

class FBholder : public eng::Component {
public:
    static eng::Ref<FBholder> Instance;  // declared for the login feature; nothing sets it
    static FBState fbState;
    bool debugLogin = true;
    static std::function<void(bool, std::string)> LoginEvent;
    static std::function<void(bool, bool, std::string)> LoginPublishEvent;
    static std::function<void()> LogoutEvent;
    std::string playerID;
    std::string playerFirstName;
    std::string playerLastName;
    std::shared_ptr<eng::Sprite> playerPhoto;

    template <class F>
    void Fields(F& f) {
        f("debugLogin", debugLogin);
    }

    // Reading stores 0 under "_fblastlogined_" when the key is absent; writing stores 1 or 0.
    static bool LastSessionLogined();
    static void SetLastSessionLogined(bool logined);
};

}  // namespace Sorvo
