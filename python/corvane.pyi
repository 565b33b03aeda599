"""Corvane: two-phase (gas-liquid) frictional pressure drop in pipes.

Type stubs of the extension module; the docstrings of the module itself
(help(corvane)) describe each function in full.
"""

from os import PathLike
from typing import Iterable, Literal, Optional, Sequence, TypedDict, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

INPUTS: tuple[str, ...]
"""The fourteen input names, in the order of the program's input fields."""
RESULTS: tuple[str, ...]
"""The fifteen numeric result names."""
PATTERNS: tuple[str, ...]
"""patternBaker, patternTaitelDukler, patternGovier."""
METHODS: tuple[str, ...]
"""The method library: dpFriedel ... dpHomogeneous (Pa/m), then
holdupWoldesemayatGhajar ... holdupHuqLoth (0..1); see method_catalogue()."""

Number = Union[float, int, np.floating, np.integer]
ArrayOrNumber = Union[Number, Sequence[float], npt.NDArray[np.floating], npt.NDArray[np.integer]]
Method = Literal[
    "largest",
    "dpVdiHorizontal",
    "dpVdiVertical",
    "dpDuklerNoSlip",
    "dpDuklerConstantSlip",
    "dpBeggsBrill",
    "dpLockhartMartinelli",
]


class Line(TypedDict, total=False):
    """The inputs of one line, SI."""

    name: str
    massFlow: float  # kg/s
    temperature: float  # K
    gaugePressure: float  # Pa
    atmosphericPressure: float  # Pa
    liquidDensity: float  # kg/m3
    liquidViscosity: float  # Pa s
    surfaceTension: float  # N/m
    innerDiameter: float  # m
    wallThickness: float  # m
    roughness: float  # m
    inclination: float  # degrees above horizontal
    gasDensity: float  # kg/m3
    gasViscosity: float  # Pa s
    gasMassFraction: float  # 0..1


class Results(TypedDict):
    """One calculation; None where the step was not reached. With methods=...
    the dict also holds each method asked for by its name of METHODS
    (Optional[float])."""

    dpVdiHorizontal: Optional[float]  # Pa/m
    dpVdiVertical: Optional[float]
    dpDuklerNoSlip: Optional[float]
    dpDuklerConstantSlip: Optional[float]
    dpBeggsBrill: Optional[float]
    dpLockhartMartinelli: Optional[float]
    holdupLockhartMartinelli: Optional[float]  # 0..1
    holdupHughmark: Optional[float]
    holdupEaton: Optional[float]
    holdupBeggsBrill: Optional[float]
    noSlipLiquidFraction: Optional[float]
    densityLockhartMartinelli: Optional[float]  # kg/m3
    densityHughmark: Optional[float]
    densityEaton: Optional[float]
    densityBeggsBrill: Optional[float]
    patternBaker: Optional[str]
    patternTaitelDukler: Optional[str]
    patternGovier: Optional[str]
    failed: bool
    failedStep: Optional[int]  # 1..14
    failedMethod: Optional[str]
    bakerPoint: Optional[tuple[float, float]]  # (Bx, By kg/m2 s)
    govierPoint: Optional[tuple[float, float]]  # (QG/QL, VsL m/s)


def calculate(
    *,
    massFlow: Number,
    temperature: Number,
    gaugePressure: Number,
    atmosphericPressure: Number,
    liquidDensity: Number,
    liquidViscosity: Number,
    surfaceTension: Number,
    innerDiameter: Number,
    wallThickness: Number,
    roughness: Number,
    inclination: Number,
    gasDensity: Number,
    gasViscosity: Number,
    gasMassFraction: Number,
    name: str = ...,
    methods: Union[Literal["all"], Sequence[str], None] = None,
) -> Results:
    """One line, as the program's Calculate and 'corvane-calc calc'; methods
    adds the method library's values by name (None where a method has none)."""


def calculate_many(
    *,
    massFlow: ArrayOrNumber,
    temperature: ArrayOrNumber,
    gaugePressure: ArrayOrNumber,
    atmosphericPressure: ArrayOrNumber,
    liquidDensity: ArrayOrNumber,
    liquidViscosity: ArrayOrNumber,
    surfaceTension: ArrayOrNumber,
    innerDiameter: ArrayOrNumber,
    wallThickness: ArrayOrNumber,
    roughness: ArrayOrNumber,
    inclination: ArrayOrNumber,
    gasDensity: ArrayOrNumber,
    gasViscosity: ArrayOrNumber,
    gasMassFraction: ArrayOrNumber,
    threads: Optional[int] = None,
    name: object = ...,
    methods: Union[Literal["all"], Sequence[str], None] = None,
) -> dict[str, np.ndarray]:
    """Many lines on every core: float64 results (NaN where not reached), str
    patterns, bool failed, int32 failedStep (0: completed), bakerX, bakerY,
    govierX, govierY; then a float64 array per method of `methods`."""


class MethodInfo(TypedDict):
    name: str
    caption: str
    kind: Literal["gradient", "holdup"]
    citation: str
    range: Optional[str]


def method_catalogue() -> list[MethodInfo]:
    """The method library: one entry per name of METHODS."""


@overload
def convert(value: Number, unit: str) -> float: ...
@overload
def convert(value: npt.ArrayLike, unit: str) -> npt.NDArray[np.float64]: ...
def convert(value, unit):
    """A value in `unit` to SI."""


@overload
def convert_from_si(value: Number, unit: str) -> float: ...
@overload
def convert_from_si(value: npt.ArrayLike, unit: str) -> npt.NDArray[np.float64]: ...
def convert_from_si(value, unit):
    """An SI value to `unit`."""


class Unit(TypedDict):
    position: int
    symbol: str
    factor: Optional[float]
    rule: str


@overload
def units(magnitude: None = None, database: Optional[str] = None) -> list[str]: ...
@overload
def units(magnitude: str, database: Optional[str] = None) -> list[Unit]: ...
def units(magnitude=None, database=None):
    """The magnitude names, or one magnitude's units in list order."""


class PipeRow(TypedDict):
    nps: str
    outsideDiameter: Optional[float]  # m
    walls: dict[str, Optional[float]]  # schedule -> m


def pipes(database: Optional[str] = None) -> list[PipeRow]:
    """The pipe-size table, lengths in m."""


def size(
    line: Line,
    *,
    max_gradient: Optional[float] = None,
    method: Method = "largest",
    erosional_c: float = 100,
    max_erosional_ratio: Optional[float] = 1.0,
    min_velocity: Optional[float] = None,
    database: Optional[str] = None,
    methods: Union[Literal["all"], Sequence[str], None] = None,
) -> list[dict[str, object]]:
    """The line in every standard pipe, as 'corvane-calc size'; methods adds
    the method library's values by name."""


def turndown(
    line: Line,
    *,
    nps: str,
    schedule: str,
    from_: float = 0.1,
    to: float = 1.5,
    points: int = 100,
    erosional_c: float = 100,
    database: Optional[str] = None,
) -> list[dict[str, object]]:
    """The line's mass flow swept in one pipe, as 'corvane-calc turndown'."""


PROFILE_ASSUMPTIONS: str
"""The line profile's assumptions, in one sentence."""


class ProfilePoint(TypedDict):
    distance: float  # m from the inlet
    elevation: float  # m
    gaugePressure: float  # Pa
    gasDensity: float  # kg/m3, at the local pressure
    mixtureVelocity: float  # m/s, no-slip
    holdup: float  # the method's liquid volume fraction
    frictionGradient: float  # Pa/m
    headDensity: Optional[float]  # kg/m3, rho_H
    accelerationParameter: Optional[float]  # E_k
    erosionalRatio: Optional[float]  # Vm / Ve
    chokeRatio: Optional[float]  # G / G_c
    patternBaker: Optional[str]
    patternTaitelDukler: Optional[str]
    patternGovier: Optional[str]


class MethodProfile(TypedDict):
    method: str  # calc's result name, dpVdiHorizontal ... dpLockhartMartinelli
    inletGaugePressure: Optional[float]  # Pa
    outletGaugePressure: Optional[float]  # Pa
    frictionDrop: float  # Pa
    elevationDrop: float  # Pa
    accelerationDrop: float  # Pa
    maxErosionalRatio: Optional[float]
    maxErosionalRatioAt: Optional[float]  # m
    maxChokeRatio: Optional[float]
    maxChokeRatioAt: Optional[float]  # m
    failed: bool
    failedAt: Optional[float]  # m
    failure: Optional[str]
    points: list[ProfilePoint]


class MethodCalibration(TypedDict):
    """What each method of profile(calibration=...) holds besides its
    MethodProfile keys: its multipliers, and the march without them."""
    frictionMultiplier: float  # c_F, 1 for a method the file does not list
    headMultiplier: float  # c_H
    inletGaugePressureUncalibrated: Optional[float]  # Pa
    outletGaugePressureUncalibrated: Optional[float]  # Pa


class CalibratedMethodProfile(MethodProfile, MethodCalibration):
    pass


class ProfileSpread(TypedDict):
    at: Literal["outlet", "inlet"]
    lowestGaugePressure: Optional[float]  # Pa
    highestGaugePressure: Optional[float]  # Pa


class AppliedCalibration(TypedDict):
    file: str
    data: str  # the measured data file's name
    dataModified: Optional[str]  # UTC, "2026-12-01T10:00:00Z"
    created: str  # UTC
    gradient: Literal["total", "frictional"]
    points: int


class LineProfile(TypedDict):
    headHoldup: str
    acceleration: str
    spread: ProfileSpread
    methods: list[MethodProfile]  # in the order of the results panel


class CalibratedLineProfile(TypedDict):
    """profile(calibration=...): LineProfile's keys and the calibration's."""
    headHoldup: str
    acceleration: str
    spread: ProfileSpread
    calibration: AppliedCalibration
    methods: list[CalibratedMethodProfile]  # in the order of the results panel


@overload
def profile(
    line: Line,
    route: Union[str, PathLike[str], Iterable[Sequence[float]]],
    *,
    outlet_pressure: Optional[float] = None,
    acceleration: Union[
        Literal["homogeneous", "published", "none"], bool
    ] = "homogeneous",
    head_holdup: Literal[
        "beggs-brill", "no-slip", "hughmark", "eaton", "lockhart-martinelli", "own", "flanigan",
        "woldesemayat-ghajar", "steiner", "smith", "zivi", "chisholm", "armand",
        "nicklin-wilkes-davidson", "gregory-scott", "huq-loth",
    ] = "beggs-brill",
    calibration: None = None,
) -> LineProfile: ...
@overload
def profile(
    line: Line,
    route: Union[str, PathLike[str], Iterable[Sequence[float]]],
    *,
    outlet_pressure: Optional[float] = None,
    acceleration: Union[
        Literal["homogeneous", "published", "none"], bool
    ] = "homogeneous",
    head_holdup: Literal[
        "beggs-brill", "no-slip", "hughmark", "eaton", "lockhart-martinelli", "own", "flanigan"
    ] = "beggs-brill",
    calibration: Union[str, PathLike[str]],
) -> CalibratedLineProfile: ...
def profile(
    line: Line,
    route: Union[str, PathLike[str], Iterable[Sequence[float]]],
    *,
    outlet_pressure: Optional[float] = None,
    acceleration: Union[
        Literal["homogeneous", "published", "none"], bool
    ] = "homogeneous",
    head_holdup: Literal[
        "beggs-brill", "no-slip", "hughmark", "eaton", "lockhart-martinelli", "own", "flanigan"
    ] = "beggs-brill",
    calibration: Optional[Union[str, PathLike[str]]] = None,
) -> Union[LineProfile, CalibratedLineProfile]:
    """The pressure along a whole line by the six methods, as 'corvane-calc profile'."""


class MatchStatistics(TypedDict):
    method: str  # calc's result name
    n: int  # points (stations) compared
    failed: int  # measured points (stations) where the method predicted nothing
    meanError: Optional[float]  # %
    meanAbsError: Optional[float]  # %
    stdError: Optional[float]  # %
    rmsError: Optional[float]  # %
    within10: Optional[float]  # % of the n
    within20: Optional[float]
    within30: Optional[float]
    fitFactor: Optional[float]
    meanDifference: Optional[float]  # the data's unit: Pa/m, fraction, Pa for drops
    meanAbsDifference: Optional[float]
    stdDifference: Optional[float]
    relativePerformanceFactor: Optional[float]


class MatchGroup(TypedDict):
    by: Literal["pattern", "inclination"]
    group: str
    gradients: list[MatchStatistics]


class PointsMatch(TypedDict, total=False):
    gradient: Literal["total", "frictional"]
    headHoldup: str
    acceleration: str
    gradients: list[MatchStatistics]  # ranked
    holdups: list[MatchStatistics]
    groups: list[MatchGroup]  # with by= only
    points: list[dict[str, Optional[Union[str, float]]]]  # name, measured values, each method's prediction


class TraversesMatch(TypedDict):
    headHoldup: str
    acceleration: str
    drops: list[MatchStatistics]  # ranked
    stations: list[dict[str, Optional[Union[str, float]]]]  # traverse, distance, measuredDrop, each method's drop


def match(
    path: Union[str, PathLike[str]],
    *,
    head_holdup: Literal[
        "beggs-brill", "no-slip", "hughmark", "eaton", "lockhart-martinelli", "own", "flanigan"
    ] = "beggs-brill",
    acceleration: Literal["homogeneous", "published", "none"] = "homogeneous",
    frictional: bool = False,
    rank: Literal["error", "rpf"] = "error",
    by: Optional[Literal["pattern", "inclination"]] = None,
) -> Union[PointsMatch, TraversesMatch]:
    """The six methods against a CSV of measured points or a JSON file of
    traverses (told apart by the content), as 'corvane-calc match'."""


class ProjectLine(TypedDict, total=False):
    name: str
    inputs: dict[str, float]
    results: dict[str, Optional[float]]  # SI, fractions in per cent
    patterns: dict[str, Optional[str]]


def read_project(path: Union[str, PathLike[str]]) -> list[ProjectLine]:
    """The lines of a project file (.cvn)."""


def write_project(
    path: Union[str, PathLike[str]], lines: Iterable[ProjectLine], *, overwrite: bool = False
) -> None:
    """Writes a project file atomically, as the program saves one."""
