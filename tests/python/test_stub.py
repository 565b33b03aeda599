"""The type stub corvane.pyi held to the module it describes: the same
functions, each with the parameters the module takes (names, order,
keyword-only and defaults), and the dictionaries the stub's TypedDicts
describe with the keys the module returns. The stub is read from the
source tree, as it is installed."""
import ast
import json
import os

import pytest

import corvane
from conftest import EXAMPLES

STUB = os.path.join(os.path.dirname(__file__), "../../python/corvane.pyi")


@pytest.fixture(scope="module")
def stub():
    with open(STUB, encoding="utf-8") as f:
        return ast.parse(f.read())


def stub_functions(tree):
    """The module-level functions of the stub by name: the implementation of
    an overloaded one (its last definition)."""
    return {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}


def stub_typeddicts(tree):
    """The TypedDict classes of the stub by name, with their keys."""
    classes = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef) and any(
            isinstance(b, ast.Name) and b.id == "TypedDict" for b in node.bases
        ):
            classes[node.name] = {
                item.target.id for item in node.body if isinstance(item, ast.AnnAssign)
            }
    return classes


def module_signature(function):
    """The parameters of a module function as pybind11 states them in the
    first line of its docstring, parsed as Python: a def's arguments."""
    first = function.__doc__.split("\n", 1)[0]
    name, _, rest = first.partition("(")
    params = rest.rsplit(")", 1)[0]
    # Types such as os.PathLike and Optional[float] parse as annotations.
    return ast.parse(f"def {name}({params}): pass").body[0].args


def parameters(args):
    """(positional names, keyword-only names, defaults by name) of a def's
    arguments; a default the stub leaves as ... is not compared."""
    positional = [a.arg for a in args.posonlyargs + args.args]
    keyword = [a.arg for a in args.kwonlyargs]
    defaults = {}
    for arg, default in zip(reversed(args.posonlyargs + args.args), reversed(args.defaults)):
        defaults[arg.arg] = default
    for arg, default in zip(args.kwonlyargs, args.kw_defaults):
        if default is not None:
            defaults[arg.arg] = default
    values = {}
    for name, node in defaults.items():
        if isinstance(node, ast.Constant) and node.value is Ellipsis:
            continue
        values[name] = ast.literal_eval(node)
    return positional, keyword, values


def test_the_stub_has_every_function_of_the_module_and_no_other(stub):
    public = {
        name for name in dir(corvane)
        if not name.startswith("_") and callable(getattr(corvane, name))
    }
    assert set(stub_functions(stub)) == public


def test_each_function_takes_the_parameters_the_stub_gives(stub):
    for name, node in stub_functions(stub).items():
        module_args = module_signature(getattr(corvane, name))
        if module_args.kwarg is not None and not module_args.args:
            continue  # calculate(**kwargs): checked by calling it below
        stub_params = parameters(node.args)
        module_params = parameters(module_args)
        assert stub_params[:2] == module_params[:2], name
        # A stub's default is the module's (the module may state more).
        for param, value in stub_params[2].items():
            assert module_params[2].get(param) == value, (name, param)


def example_line():
    with open(os.path.join(EXAMPLES, "air-water.json"), encoding="utf-8") as f:
        return json.load(f)[0]


@pytest.mark.parametrize("name", ["calculate", "calculate_many"])
def test_the_keyword_functions_take_the_stubs_keywords_and_refuse_others(stub, name):
    node = stub_functions(stub)[name]
    keywords = [a.arg for a in node.args.kwonlyargs]
    assert keywords[: len(corvane.INPUTS)] == list(corvane.INPUTS)
    line = {k: v for k, v in example_line().items() if k in corvane.INPUTS}
    function = getattr(corvane, name)
    extras = {"name": "x" if name == "calculate" else ["x"], "methods": None, "threads": 1}
    for extra in keywords[len(corvane.INPUTS):]:
        function(**line, **{extra: extras[extra]})
    with pytest.raises(TypeError):
        function(**line, notAKeyword=1)


def test_the_typeddicts_have_the_keys_the_module_returns(stub):
    classes = stub_typeddicts(stub)
    line = {k: v for k, v in example_line().items() if k in corvane.INPUTS}
    assert set(corvane.calculate(**line)) == classes["Results"]
    assert set(corvane.INPUTS) | {"name"} == classes["Line"]

    profiled = corvane.profile(line, [(0, 0), (100, 1)])
    assert set(profiled) == classes["LineProfile"]
    assert set(profiled["spread"]) == classes["ProfileSpread"]
    method = profiled["methods"][0]
    assert set(method) == classes["MethodProfile"]
    assert set(method["points"][0]) == classes["ProfilePoint"]

    assert set(corvane.method_catalogue()[0]) == classes["MethodInfo"]
    assert set(corvane.pipes()[0]) == classes["PipeRow"]


def test_the_calibrated_profile_has_the_keys_the_stub_gives(stub, tmp_path):
    classes = stub_typeddicts(stub)
    path = tmp_path / "calibration.json"
    path.write_text(json.dumps({
        "format": "corvane-calibration", "version": 1, "data": "field.csv", "dataModified": None,
        "created": "2026-12-14T04:00:00Z", "gradient": "total", "headHoldup": "beggs-brill",
        "acceleration": "homogeneous", "points": 20,
        "methods": [{"method": "dpBeggsBrill", "frictionMultiplier": 1.2, "headMultiplier": 0.8,
                     "headDetermined": True}]}))
    line = {k: v for k, v in example_line().items() if k in corvane.INPUTS}
    profiled = corvane.profile(line, [(0, 0), (100, 1)], calibration=path)
    assert set(profiled) == classes["CalibratedLineProfile"]
    assert set(profiled["calibration"]) == classes["AppliedCalibration"]
    assert set(profiled["methods"][0]) == classes["MethodProfile"] | classes["MethodCalibration"]
