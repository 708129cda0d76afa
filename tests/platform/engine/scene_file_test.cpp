// Scene files that are damaged or hostile: cycles, nesting past the limit, paths that climb out of the
// asset folder, and parse errors. Each must be a SceneError that names the file and the object path and
// never repeats what the file holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Recorder.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {
namespace fs = std::filesystem;

class SceneFileTest : public EngineFixture {
 protected:
  SceneFileTest() { RegisterTestTypes(); }

  // Writes a file under the asset folder (the fixture's temporary folder) and indexes it.
  void Write(const std::string& relative, const std::string& text) {
    const fs::path path = fs::path(TempDir()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    engine().GetResources().SetRoot(TempDir());
  }

  std::string LoadError(const std::string& json) {
    try {
      Load(json, "Broken");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "(loaded)";
  }

  // `depth` nodes, each the only child of the one before.
  static std::string NestedChildren(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 1; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "N"})";
    for (int i = 1; i < depth; ++i) text += "]}";
    return text + "]}";
  }
};

TEST_F(SceneFileTest, IncludeCyclesNameTheFilesOfTheCycle) {
  Write("scenes/Broken.json", R"({"include": ["scenes/Broken.json"]})");
  EXPECT_NE(
      LoadError(R"({"include": ["scenes/Broken.json"]})")
          .find("scenes/Broken.json: /: 'include' makes a cycle: scenes/Broken.json -> scenes/Broken.json"),
      std::string::npos)
      << LoadError(R"({"include": ["scenes/Broken.json"]})");

  Write("templates/A.json", R"({"include": ["templates/B.json"]})");
  Write("templates/B.json", R"({"include": ["templates/A.json"]})");
  const std::string error = LoadError(R"({"include": ["templates/A.json"]})");
  EXPECT_NE(error.find("templates/B.json: /: 'include' makes a cycle: scenes/Broken.json -> templates/A.json "
                       "-> templates/B.json -> templates/A.json"),
            std::string::npos)
      << error;
}

TEST_F(SceneFileTest, TemplateCyclesNameTheTemplatesAndThePath) {
  // Two templates of the scene, each a child of the other.
  std::string error = LoadError(R"({"templates": {
      "A": {"name": "A", "children": [{"name": "b", "template": "B"}]},
      "B": {"name": "B", "children": [{"name": "a", "template": "A"}]}},
    "objects": [{"name": "Root", "template": "A"}]})");
  EXPECT_NE(error.find("scenes/Broken.json: /Root/b/a: the template 'A' uses itself (A -> B -> A)"),
            std::string::npos)
      << error;

  // Template files under templates/ that name each other.
  Write("templates/Fx/Ping.json", R"({"name": "Ping", "children": [{"name": "p", "template": "Fx/Pong"}]})");
  Write("templates/Fx/Pong.json", R"({"name": "Pong", "template": "Fx/Ping"})");
  error = LoadError(R"({"objects": [{"name": "Root", "template": "Fx/Ping"}]})");
  EXPECT_NE(error.find("templates/Fx/Pong.json: /Root/p: the template 'Fx/Ping' uses itself "
                       "(Fx/Ping -> Fx/Pong -> Fx/Ping)"),
            std::string::npos)
      << error;
}

TEST_F(SceneFileTest, NestingPastTheLimitIsAnErrorAtAnyDepth) {
  EXPECT_EQ(LoadError(NestedChildren(kMaxObjectDepth)), "(loaded)");
  for (const int depth : {kMaxObjectDepth + 1, 5000, 100000}) {
    SCOPED_TRACE(depth);
    const std::string error = LoadError(NestedChildren(depth));
    EXPECT_EQ(error.rfind("scenes/Broken.json: ", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find("nest"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 2000u);
  }
  // Deep JSON anywhere, not only in children: a property, a template, a patch.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& json :
       {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": )" + deep + "}]}]}",
        R"({"templates": {"T": {"name": "T", "position": )" + deep + "}}}",
        R"({"objects": [{"name": "A", "patch": )" + deep + "}]}"}) {
    const std::string error = LoadError(json);
    EXPECT_NE(error.find("scenes/Broken.json: "), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find("nest"), std::string::npos) << error.substr(0, 200);
  }
}

TEST_F(SceneFileTest, IncludesAndTemplatesStayInsideTheAssetFolder) {
  const fs::path outside = fs::path(TempDir()).parent_path() / ("outside_" + std::to_string(::getpid()));
  fs::create_directories(outside / "templates");
  std::ofstream(outside / "secret.json") << R"({"templates": {"Secret": {"name": "Secret"}}})";
  std::ofstream(outside / "templates" / "Secret.json") << R"({"name": "Secret"})";
  fs::create_directories(fs::path(TempDir()) / "templates");
  fs::create_directory_symlink(outside, fs::path(TempDir()) / "templates" / "link");
  engine().GetResources().SetRoot(TempDir());

  const std::string absolute = (outside / "secret.json").string();
  struct Case {
    std::string json;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"include": [")" + absolute + R"("]})", "/: 'include' must name a file inside the asset folder"},
      {R"({"include": ["../outside/secret.json"]})", "/: 'include' must name a file inside the asset folder"},
      {R"({"include": ["templates/../../secret.json"]})",
       "'include' must name a file inside the asset folder"},
      {R"({"include": ["templates/link/secret.json"]})",
       "'include' must name a file inside the asset folder"},
      {R"({"objects": [{"name": "A", "template": "../../outside/templates/Secret"}]})",
       "/A: the template '../../outside/templates/Secret' is not inside the asset folder"},
      {R"({"objects": [{"name": "A", "template": "link/templates/Secret"}]})",
       "/A: the template 'link/templates/Secret' is not inside the asset folder"},
      {R"({"objects": [{"name": "A", "template": ")" + (outside / "templates" / "Secret").string() +
           R"("}]})",
       "is not inside the asset folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string error = LoadError(c.json);
    EXPECT_NE(error.find("scenes/Broken.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // A path that climbs and comes back in is still inside.
  Write("templates/Inner.json", R"({"templates": {"Inner": {"name": "Inner"}}})");
  EXPECT_EQ(LoadError(R"({"include": ["scenes/../templates/Inner.json"]})"), "(loaded)");
  fs::remove_all(outside);
}

TEST_F(SceneFileTest, ParseErrorsGiveLineAndColumnButNotTheText) {
  const std::string error = LoadError("{\"objects\": [\n  {\"name\": \"A\"},\n  password123\n]}");
  EXPECT_NE(error.find("scenes/Broken.json: not valid JSON at line 3, column 3"), std::string::npos) << error;
  EXPECT_EQ(error.find("password"), std::string::npos) << error;

  Write("templates/Bad.json", "{\"templates\": {\"X\": hunter2}}");
  const std::string included = LoadError(R"({"include": ["templates/Bad.json"]})");
  EXPECT_NE(included.find("templates/Bad.json: not valid JSON at line 1, column 21"), std::string::npos)
      << included;
  EXPECT_EQ(included.find("hunter"), std::string::npos) << included;
}

TEST_F(SceneFileTest, NamesFromTheFileAreShortenedAndPrintable) {
  const std::string error =
      LoadError(R"({"objects": [{"name": "A", ")" + std::string(5000, 'k') + "\\u0007\": 1}]}");
  EXPECT_LT(error.size(), 300u) << error;
  EXPECT_EQ(error.find('\a'), std::string::npos);
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

// A scene that comes again (a retry) is built from the documents read the first time: the files may be
// gone or broken by then, and the fresh scene still starts as the files said, not as the old one ended.
TEST_F(SceneFileTest, ASceneLoadedAgainIsBuiltFromItsKeptDocuments) {
  Write("templates/Parts.json", R"({"templates": {"Part": {"name": "Part", "position": [3, 4, 0]}}})");
  Write("scenes/Again.json", R"({"include": ["templates/Parts.json"], "objects": [
      {"name": "Root", "position": [1, 2, 0], "children": [{"name": "Kid", "active": false}]},
      {"name": "Copy", "template": "Part"}]})");
  Scene& first = engine().Scenes().LoadNow("Again");
  SceneObject* root = first.FindPath("Root");
  ASSERT_NE(root, nullptr);
  root->SetLocalPosition({9, 9, 9});
  root->FindChild("Kid")->SetActive(true);
  first.Instantiate(*first.FindTemplate("Part"), root);

  // Broken on disk, but not read again.
  const fs::path base(TempDir());
  std::ofstream(base / "scenes/Again.json", std::ios::trunc) << "{ not json";
  std::ofstream(base / "templates/Parts.json", std::ios::trunc) << "";
  engine().Scenes().Load("Again");
  Frames(1);

  Scene* again = engine().Scenes().Active();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, &first);
  EXPECT_EQ(engine().Scenes().LoadCounts().at("Again"), 2);
  SceneObject* fresh = again->FindPath("Root");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->LocalPosition().x, 1);
  EXPECT_EQ(fresh->LocalPosition().y, 2);
  EXPECT_EQ(fresh->ChildCount(), 1u);
  EXPECT_FALSE(fresh->FindChild("Kid")->ActiveSelf());
  SceneObject* copy = again->FindPath("Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->LocalPosition().x, 3);
  ASSERT_NE(again->FindTemplate("Part"), nullptr);
  EXPECT_EQ(again->Instantiate(*again->FindTemplate("Part")).Name(), "Part(Clone)");

  // So are the tables a scene reads as text.
  Write("tables/T.csv", "a,b\n");
  EXPECT_EQ(engine().GetResources().ReadText("tables/T.csv"), "a,b\n");
  std::ofstream(base / "tables/T.csv", std::ios::trunc) << "changed";
  EXPECT_EQ(engine().GetResources().ReadText("tables/T.csv"), "a,b\n");

  // A new asset folder is read afresh.
  Write("scenes/Again.json", R"({"objects": [{"name": "Other"}]})");
  EXPECT_EQ(engine().GetResources().ReadText("tables/T.csv"), "changed");
  engine().Scenes().Load("Again");
  Frames(1);
  EXPECT_NE(engine().Scenes().Active()->FindPath("Other"), nullptr);
}

// A node is read once; the copies after the first are built from what was read and must come out like the
// first: names, tags, transforms (an [x, y] position keeps the z of the template's root), activity,
// components with their properties and patches, and the hooks in the same order. A faulty node is named
// on every build.
TEST_F(SceneFileTest, CopiesBuiltAgainComeOutLikeTheFirst) {
  Write("scenes/Copies.json", R"({"templates": {
      "Lamp": {"name": "Lamp", "tag": "light", "position": [0, 0, 5], "rotation": 30, "scale": 2,
               "components": [{"type": "Recorder", "label": "lamp", "frames": false}],
               "children": [{"name": "Glow", "active": false, "scale": [2, 3],
                             "components": [{"type": "Recorder", "label": "glow", "frames": false}]}]},
      "Post": {"name": "Post", "children": [
               {"name": "Top", "template": "Lamp", "position": [1, 2],
                "patch": [{"path": "Glow", "type": "Recorder", "label": "top"}]},
               {"template": "Lamp", "comment": "named after the template"}]},
      "Bad": {"name": "Bad", "children": [{"template": "Lamp", "patch": [{"path": "Nope", "type": "Recorder"}]}]}},
    "objects": [{"name": "Street"}]})");
  Scene& scene = engine().Scenes().LoadNow("Copies");
  std::function<std::string(const SceneObject&)> describe = [&](const SceneObject& o) {
    std::ostringstream out;
    const Vec3 p = o.LocalPosition(), s = o.LocalScale();
    out << o.Name() << (o.Tag().empty() ? "" : "#" + o.Tag()) << (o.ActiveSelf() ? "" : "!") << " (" << p.x
        << "," << p.y << "," << p.z << ") r" << o.LocalRotation() << " s(" << s.x << "," << s.y << "," << s.z
        << ") [";
    for (const auto& c : o.Components()) out << static_cast<const Recorder&>(*c).label << ";";
    out << "]";
    for (const SceneObject* child : o.Children()) out << " {" << describe(*child) << "}";
    return out.str();
  };
  SceneObject* street = scene.FindPath("Street");
  Journal().clear();
  const SceneObject& first = scene.Instantiate(*scene.FindTemplate("Post"), street);
  const std::vector<std::string> firstHooks = Journal();
  Journal().clear();
  const SceneObject& second = scene.Instantiate(*scene.FindTemplate("Post"), street);
  EXPECT_EQ(
      describe(first),
      "Post(Clone) (0,0,0) r0 s(1,1,1) [] {Top#light (1,2,5) r30 s(2,2,2) [lamp;] {Glow! (0,0,0) r0 "
      "s(2,3,1) [top;]}} {Lamp#light (0,0,5) r30 s(2,2,2) [lamp;] {Glow! (0,0,0) r0 s(2,3,1) [glow;]}}");
  EXPECT_EQ(describe(second), describe(first));
  EXPECT_EQ(Journal(), firstHooks);
  EXPECT_EQ(firstHooks,
            (std::vector<std::string>{"lamp.create", "lamp.activate", "lamp.create", "lamp.activate"}));

  for (int build = 0; build < 2; ++build) {
    try {
      scene.Instantiate(*scene.FindTemplate("Bad"), street);
      ADD_FAILURE() << "a patch naming no child was built";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("/Bad/Lamp: patch path 'Nope' names no child"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace pellmoor::testing
