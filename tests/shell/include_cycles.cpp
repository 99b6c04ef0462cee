// Fails when the quoted includes of the module's sources form a cycle. A header and its source
// are one node: a class whose source includes a header that includes the class's header again
// is as tangled as two headers including each other. Prints every cycle it finds, node by node,
// and, for information, the folders that include each other.
//
// Usage: include_cycles <source root> [<include folder>...]
// An include is looked up beside the including file, then under the source root, then under
// each include folder; one found nowhere (a generated or third-party header) is no node.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isSource(const fs::path &path)
{
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc"};
    return extensions.count(path.extension().string()) != 0;
}

// The node of a file: its path under the root without the extension.
std::string nodeOf(const fs::path &file, const fs::path &root)
{
    fs::path relative = fs::relative(file, root);
    relative.replace_extension();
    return relative.generic_string();
}

std::vector<std::string> quotedIncludes(const fs::path &file)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, include))
            found.push_back(match[1]);
    return found;
}

using Graph = std::map<std::string, std::set<std::string>>;

// Tarjan's strongly connected components; those of more than one node are the cycles.
class Components {
public:
    explicit Components(const Graph &graph) : m_graph(graph)
    {
        for (const auto &[node, edges] : graph)
            if (!m_index.count(node))
                visit(node);
    }

    const std::vector<std::vector<std::string>> &cycles() const { return m_cycles; }

private:
    void visit(const std::string &node)
    {
        m_index[node] = m_low[node] = m_next++;
        m_stack.push_back(node);
        m_onStack.insert(node);
        const auto edges = m_graph.find(node);
        if (edges != m_graph.end()) {
            for (const std::string &next : edges->second) {
                if (!m_index.count(next)) {
                    visit(next);
                    m_low[node] = std::min(m_low[node], m_low[next]);
                } else if (m_onStack.count(next)) {
                    m_low[node] = std::min(m_low[node], m_index[next]);
                }
            }
        }
        if (m_low[node] != m_index[node])
            return;
        std::vector<std::string> component;
        std::string member;
        do {
            member = m_stack.back();
            m_stack.pop_back();
            m_onStack.erase(member);
            component.push_back(member);
        } while (member != node);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            m_cycles.push_back(component);
        }
    }

    const Graph &m_graph;
    std::map<std::string, int> m_index;
    std::map<std::string, int> m_low;
    std::vector<std::string> m_stack;
    std::set<std::string> m_onStack;
    std::vector<std::vector<std::string>> m_cycles;
    int m_next = 0;
};

// One closed path through `component`, from its first node back to it.
std::vector<std::string> pathThrough(const Graph &graph, const std::vector<std::string> &component)
{
    const std::set<std::string> members(component.begin(), component.end());
    const std::string &start = component.front();
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> frontier{start};
    while (!frontier.empty()) {
        std::vector<std::string> next;
        for (const std::string &node : frontier) {
            for (const std::string &target : graph.at(node)) {
                if (!members.count(target))
                    continue;
                if (target == start) {
                    std::vector<std::string> path{start};
                    for (std::string at = node; at != start; at = cameFrom[at])
                        path.push_back(at);
                    path.push_back(start);
                    std::reverse(path.begin(), path.end());
                    return path;
                }
                if (!cameFrom.count(target)) {
                    cameFrom[target] = node;
                    next.push_back(target);
                }
            }
        }
        frontier = std::move(next);
    }
    return component;
}

std::string folderOf(const std::string &node)
{
    const auto slash = node.rfind('/');
    return slash == std::string::npos ? std::string(".") : node.substr(0, slash);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: include_cycles <source root> [<include folder>...]\n";
        return 2;
    }
    const fs::path root = fs::canonical(argv[1]);
    std::vector<fs::path> searchPath{root};
    for (int i = 2; i < argc; ++i)
        searchPath.push_back(fs::canonical(argv[i]));

    Graph graph;
    std::size_t files = 0;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path()))
            continue;
        ++files;
        const std::string node = nodeOf(entry.path(), root);
        std::set<std::string> &edges = graph[node];
        for (const std::string &include : quotedIncludes(entry.path())) {
            std::vector<fs::path> candidates{entry.path().parent_path() / include};
            for (const fs::path &folder : searchPath)
                candidates.push_back(folder / include);
            for (const fs::path &candidate : candidates) {
                if (!fs::is_regular_file(candidate))
                    continue;
                const fs::path found = fs::canonical(candidate);
                // Only what lies under the root is a node.
                if (fs::relative(found, root).native().rfind("..", 0) == 0)
                    break;
                const std::string target = nodeOf(found, root);
                if (target != node)
                    edges.insert(target);
                break;
            }
        }
    }
    for (const auto &[node, edges] : graph)
        for (const std::string &target : edges)
            graph[target];

    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> folderEdges;
    for (const auto &[node, edges] : graph)
        for (const std::string &target : edges)
            if (folderOf(node) != folderOf(target))
                folderEdges.emplace(std::pair(folderOf(node), folderOf(target)), std::pair(node, target));
    for (const auto &[folders, example] : folderEdges) {
        const auto back = folderEdges.find({folders.second, folders.first});
        if (back != folderEdges.end() && folders.first < folders.second)
            std::cout << "folders include each other: " << folders.first << " <-> " << folders.second << " (e.g. "
                      << example.first << " -> " << example.second << ", " << back->second.first << " -> "
                      << back->second.second << ")\n";
    }

    const Components components(graph);
    for (const std::vector<std::string> &cycle : components.cycles()) {
        std::cout << "include cycle among " << cycle.size() << " files:";
        const std::vector<std::string> path = pathThrough(graph, cycle);
        for (std::size_t i = 0; i < path.size(); ++i)
            std::cout << (i == 0 ? " " : " -> ") << path[i];
        std::cout << "\n";
    }
    std::cout << files << " files, " << graph.size() << " nodes, " << components.cycles().size() << " include cycles\n";
    return components.cycles().empty() ? 0 : 1;
}
