#include "content/ShopBench.h"

#include <memory>
#include <string>

#include "content/Kit.h"
#include "content/SceneKit.h"
#include "content/Shop.h"
#include "content/ShopAppearances.h"
#include "content/ShopPalette.h"
#include "progress/AppData.h"
#include "progress/SkinDataReader.h"
#include "util/ListExtensions.h"

namespace content {

namespace pal = shop_palette;

namespace {

constexpr float kWorkSeconds = 3.0f;
constexpr float kBetweenCustomers = 0.4f;
constexpr const char* kBoxFolder = "Boxes/";

class ShopBenchDirector : public engine::Component {
public:
    ShopParts parts;

protected:
    void OnStart() override { StartRoutine(Loop()); }

private:
    // A customer's box: one of the game's boxes when they are registered, or a plain parcel.
    engine::SceneObject& NewBox() {
        const std::vector<std::string> boxes = GetEngine().TemplatePaths(kBoxFolder);
        if (!boxes.empty())
            if (const engine::SceneObject* source =
                    GetEngine().LoadTemplate(ListExtensions::RandomOne(boxes)))
                return GetEngine().Instantiate(*source);
        Kit bench(GetEngine(), Owner());
        Kit parcel = bench.Group("Parcel");
        parcel.Box("Crate", {0.46f, 0.34f, 0.34f}, pal::kWoodMid, 0.02f).At(0, 0.17f, 0);
        parcel.Box("Band", {0.48f, 0.06f, 0.36f}, pal::kBrass).At(0, 0.2f, 0);
        parcel.Cylinder("Lock", 0.05f, 0.03f, pal::kSilver, 10, engine::MeshBuilder::Axis::Z)
            .At(0, 0.2f, -0.19f);
        return parcel.Root();
    }

    engine::Routine Loop() {
        // Shared with the callbacks, which may outlive this routine when the scene goes.
        auto flag = std::make_shared<bool>(false);
        bool& done = *flag;
        auto Done = [flag] { *flag = true; };
        auto Wait = [flag] { return engine::WaitUntil{[flag] { return *flag; }}; };

        parts.cameraPlaces->MoveImmediately(1);
        done = false;
        parts.cameraPlaces->Move(0, 1.0f, Done);
        co_await Wait();

        for (int visit = 0;; ++visit) {
            engine::SceneObject* customer = parts.humanCreator->Create();
            if (customer == nullptr) co_return;
            parts.shop->AddCustomer(*customer);
            done = false;
            parts.shop->EnterCustomer(Done);
            co_await Wait();

            done = false;
            parts.shop->PutBox(NewBox(), Done);
            co_await Wait();
            done = false;
            parts.owner->UnlockAnimation(Done);
            co_await Wait();
            co_await engine::WaitSeconds{0.2f};
            done = false;
            parts.sideCameraController->Show(true, Done);
            co_await Wait();

            co_await engine::WaitSeconds{kWorkSeconds};
            parts.sideCameraController->Hide(false);
            parts.owner->UnlockedAnimation();
            co_await engine::WaitSeconds{0.6f};
            // The customer's reaction, as the play flow draws it.
            const int face =
                AppData::GoodEmoji[static_cast<size_t>(visit) % AppData::GoodEmoji.size()];
            parts.shop->LeaveCustomer("<sprite index=" + std::to_string(face) + ">", [] {});
            co_await engine::WaitSeconds{kBetweenCustomers};
            const int next = (visit + 1) % kShopAppearanceCount + 1;
            if (auto skin = SkinDataReader::GetData(kSkinType::Shop_Appearance, next))
                parts.shop->SetSkin(*skin);
        }
    }
};

}  // namespace

void RegisterShopBenchScene(engine::Engine& e) {
    RegisterShopTemplates(e);
    e.RegisterScene(kShopBenchScene, [](engine::Engine& engine) {
        engine::SceneObject& director = engine.CreateObject("ShopBenchDirector");
        director.SetActive(false);  // its parts are bound before its first frame
        auto& bench = director.AddComponent<ShopBenchDirector>();
        BuildShop(engine, bench.parts);
        bench.parts.sideCameraController->Hide(false);
        director.SetActive(true);
    });
}

}  // namespace content
