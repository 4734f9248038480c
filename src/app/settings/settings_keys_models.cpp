// Keys of the MODPATH, MT3D and MODFLOW default sections.
#include "app/settings/settings_keys.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modpath/modpath_options.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "data/models/mt3d/mt3d_options.h"

namespace {

// The next drawing of a particle set asks for its legend again.
void clearParticleLegend(StMode) { ptCodeLegendShown = 0; }

// For packages whose section holds nothing but these two keys. It switches the builder to the new
// section, and keys added after the call land there too, so the caller must name the next section
// itself. c must outlive the block, since its field addresses are kept.
void cellByCell(StBuilder& b, const char* section, MfCellByCell& c) {
    b.section(section);
    b.i("Cell by Cell Flow Option", &c.cellByCellOption, 0);
    // The same key name appears in several MODFLOW sections, and only the section name tells them
    // apart. All packages start on unit 40.
    b.i("File Unit Number", &c.fileUnit, 40);
}

}  // namespace

// One block covers six sections. Each b.section call applies to the keys after it until the next
// call, so a key moved across such a line changes its section in the file.
const StBlock& stModpathBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Modpath File Numbers");
        MpDefaults& m = mpDefaults;
        // The eight defaults are all different, so with default settings no two of these files
        // share a number: 10, 70, 71, 72, 75, 76, 77 and 97. Keep that when changing one.
        b.i("Main File Number", &m.mainFile, 10);
        b.i("Starting Location File Number", &m.startingLocationFile, 71);
        b.i("Time Data File Number", &m.timeDataFile, 72);
        b.i("CBF File Number", &m.cbfFile, 70);
        b.i("Endpoint File Number", &m.endpointFile, 75);
        b.i("Pathline File Number", &m.pathlineFile, 76);
        b.i("Time Series File Number", &m.timeSeriesFile, 77);
        b.i("Summary File Number", &m.summaryFile, 97);
        b.section("Modpath General Options");
        b.i("MAXSIZ", &m.maxsiz, 0);
        b.i("NPART", &m.npart, 0);
        b.i("Tracking Algorithm", &m.trackingAlgorithm, 0);
        b.b("Terminate", &m.terminate, 0);
        b.i("Make New File", &m.makeNewFile, 1);
        // Older settings files name the balance check "Perform Balance
        // Check": it is read first and "Perform Check", when present, wins.
        b.b("Perform Balance Check", &m.performBalanceCheck, 1).flags(stfNoWrite);
        // Both keys fill the same field, so order and noDefault matter. If a file holds only the
        // older key with 0, the first step stores 0, and noDefault keeps this one from putting 1
        // over it. If a file holds 0 under the older key and 1 here, the field ends at 1. Because
        // the older key is marked stfNoWrite, a written file carries just this name.
        b.b("Perform Check", &m.performBalanceCheck, 1).noDefault();
        b.d("Balance Tolerance", &m.balanceTolerance, 0.001);
        b.section("Modpath Layer Data");
        b.i("Elevation Option", &m.elevationOption, 0);
        b.d("Layer Bottom Elev", &m.layerBottomElevation, 0.0);
        b.section("Modpath Output Options");
        b.i("Output Code", &m.outputCode, 0);
        b.b("Record Spec Times", &m.recordSpecifiedTimes, 0);
        b.i("File Format", &m.fileFormat, 1);
        b.b("Use GNN", &m.useGnn, 0);
        // The option, the step size and the point limit are stored independently. Nothing here
        // ties one to another, so code using them has to look at the option first.
        b.i("Timepoint Option", &m.timepointOption, 0);
        b.d("Constant Stepsize", &m.constantStepsize, 1.0);
        b.i("Max Time Points Allowed", &m.maxTimePoints, 10);
        b.section("Modpath Particle Options");
        // "Terminate Particles" in this section and "Terminate" in the general options are
        // different settings with fields of their own.
        b.i("Weak Sink Option", &m.weakSinkOption, 0);
        b.d("Fraction", &m.fraction, 0.0);
        b.b("Terminate Particles", &m.terminateParticles, 0);
        b.i("Zone Code", &m.zoneCode, 1);
        // The key text is what is looked up in a settings file. Keep it letter for letter, or
        // values in existing files are no longer found.
        b.i("Record Enpoint Data Option", &m.recordEndpointOption, 1);
        b.b("Use Exist File", &m.useExistingFile, 0);
        // Has no key and no stfDefaultsOnly flag. It only clears a run-time flag that no key here
        // touches, so its place among the keys does not affect their values.
        b.action(clearParticleLegend);
        b.section("Modpath ITOP Default");
        b.i("Recharge ITOP Default", &m.rechargeItop, 1);
        b.i("ET ITOP Default", &m.etItop, 1);
        return bl;
    }();
    return block;
}

// The section names change as the block goes on, but all fields belong to mtDefaults. Short key
// names such as "Concentration" or "Particles" are clear only together with their section.
const StBlock& stMt3dBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "MT3D basic package");
        MtDefaults& m = mtDefaults;
        // Units are text here, whereas the "Time Units" key of the MODFLOW section is a number
        // from 0 to 5; the two are not interchangeable. sizeof gives the buffer size only while
        // the fields are arrays, so turning one into a pointer would pass the wrong length.
        b.s("Time Units", m.timeUnits, sizeof m.timeUnits, "hr");
        b.s("Length Units", m.lengthUnits, sizeof m.lengthUnits, "m");
        b.s("Mass Units", m.massUnits, sizeof m.massUnits, "kg");
        // The default of -999 lies outside the range of 0 to 1e37, and the third argument repeats
        // it. Code using this field must therefore expect a negative value as well as one from the
        // range.
        b.f("Inactive Concentration", &m.inactiveConcentration, -999.0).range(0, 1e37, -999.0);
        b.b("Advection package", &m.advectionPackage, 0);
        b.b("Dispersion package", &m.dispersionPackage, 0);
        b.b("Source/Sink Mixing package", &m.sourceSinkMixingPackage, 0);
        b.b("Chemical Reaction package", &m.chemicalReactionPackage, 0);
        b.section("MT3D advection package");
        // The scheme is a number from 0 to 3 and starts at 1, not at the lowest choice. The third
        // argument repeats that default.
        b.i("Solution Scheme", &m.solutionScheme, 1).range(0, 3, 1);
        b.i("Tracking Option", &m.trackingOption, 0).range(0, 2, 0);
        // A weight between two parts, hence the closed range 0 to 1; the default 0.5 counts both
        // equally.
        b.d("Weighting Factor", &m.weightingFactor, 0.5).range(0, 1, 0.5);
        b.d("Num Cells Move Per Step", &m.numCellsMovePerStep, 1.0).range(0, 1e37, 1.0);
        // atLeast gives a lower bound and no upper one, so very large particle counts pass. Zero
        // is accepted as well.
        b.i("Num Total Particles", &m.numTotalParticles, 75000).atLeast(0, 75000);
        b.d("Threshold Gradient", &m.thresholdGradient, 1e-5).range(0, 1e37, 1e-5);
        b.i("Threshold Placement", &m.thresholdPlacement, 0).range(0, 2, 0);
        b.i("Threshold Planes", &m.thresholdPlanes, 2).atLeast(0, 2);
        // The default counts differ on purpose of the setting: no particles in cells below the
        // threshold gradient and 16 in those above it. The latter lies between the minimum of 2
        // and the maximum of 32 set next.
        b.i("Num Particles Cells Less Than Threshold", &m.particlesBelowThreshold, 0).atLeast(0, 0);
        b.i("Num Particles Cells Greater Than Threshold", &m.particlesAboveThreshold, 16).atLeast(0, 16);
        b.i("Min Particles", &m.minParticles, 2).atLeast(0, 2);
        b.i("Max Particles", &m.maxParticles, 32).atLeast(0, 32);
        b.d("Multiplier At Source Cells", &m.multiplierAtSourceCells, 1.0).range(0, 1e37, 1.0);
        // Sink cells have their own placement, plane and particle count. The defaults 0, 2 and 16
        // equal those of the threshold keys above, but changing one set leaves the other alone.
        b.i("Sink Cell Placement", &m.sinkCellPlacement, 0).range(0, 2, 0);
        b.i("Sink Cell Planes", &m.sinkCellPlanes, 2).atLeast(0, 2);
        b.i("Sink Cell Num Particles", &m.sinkCellParticles, 16).atLeast(0, 16);
        b.d("Relative Gradient", &m.relativeGradient, 0.001).range(0, 1e37, 0.001);
        b.section("MT3D ssm package");
        // The keys up to "Active ET Areal" are independent switches, all off by default, so no
        // source or sink type takes part until it is turned on.
        b.b("Active Well Point", &m.activeWell, 0);
        b.b("Active Drain Point", &m.activeDrain, 0);
        b.b("Active River Point", &m.activeRiver, 0);
        b.b("Active General Head Point", &m.activeGeneralHead, 0);
        b.b("Active Recharge Areal", &m.activeRecharge, 0);
        b.b("Active ET Areal", &m.activeET, 0);
        b.i("Maximum Point Source Sink", &m.maxPointSourceSink, 50);
        b.section("MT3D chemical package");
        b.b("Sorption", &m.sorption, 0);
        // The option is stored whether or not "Sorption" is on, so it keeps its value while the
        // switch is off.
        b.i("Sorption Option", &m.sorptionOption, 0).range(0, 2, 0);
        b.b("Radioactive Biologic", &m.radioactiveBiologic, 0);
        b.section("MT3D output control");
        // The generic key names map to the print... fields. The first four choices start at 0
        // while "Print Option" starts at 2, the top of the same 0 to 2 range.
        b.i("Concentration", &m.printConcentration, 0).range(0, 2, 0);
        b.i("Particles", &m.printParticles, 0).range(0, 2, 0);
        b.i("Retardation", &m.printRetardation, 0).range(0, 2, 0);
        b.i("Dispersion", &m.printDispersion, 0).range(0, 2, 0);
        b.i("Print Option", &m.printOption, 2).range(0, 2, 2);
        // Zero is allowed as an interval, so code that divides by it or takes a remainder has to
        // handle that case first.
        b.i("Print Interval", &m.printInterval, 1).atLeast(0, 1);
        b.b("Save Concentration", &m.saveConcentration, 1);
        b.b("Save Mass Balance", &m.saveMassBalance, 1);
        b.b("Print Heads and Flow", &m.printHeadsAndFlow, 1);
        // The two format codes have different limits, 0 to 5 for integers and 0 to 12 for floats,
        // so they cannot share one check.
        b.i("Integer IPRN", &m.integerIprn, 0).range(0, 5, 0);
        b.i("Float IPRN", &m.floatIprn, 0).range(0, 12, 0);
        b.i("Stream Source/Sink", &m.streamSourceSink, 0).range(0, 1, 0);
        return bl;
    }();
    return block;
}

const StBlock& stModflowBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "MODFLOW basic package");
        MfDefaults& m = mfDefaults;
        // Stored as a number, with 2 both as the default and as the third argument of range.
        b.i("Time Units", &m.timeUnits, 2).range(0, 5, 2);
        b.f("No Flow Head", &m.noFlowHead, -999.0);
        b.b("Separate BUFF/RHS", &m.separateBuffRhs, 0);
        b.b("Save Starting Heads", &m.saveStartingHeads, 0);
        b.section("Stress Periods Init.");
        // The lower bound of 1 leaves at least one stress period. The same bound on the timesteps
        // below rules out a division by zero when a period is split.
        b.i("Number Of Stress Periods", &m.numberOfStressPeriods, 10).atLeast(1, 10);
        // Length, timesteps and multiplier work together. With the defaults, a period of length
        // 1.0 in 10 steps with multiplier 1.0 has equal steps of 0.1; a multiplier above 1 makes
        // each step longer than the one before.
        b.df("Length", &m.stressPeriodLength, 1.0).range(1e-6, 1e37, 1.0);
        b.i("Number of Timesteps", &m.numberOfTimesteps, 10).atLeast(1, 10);
        b.df("Multiplier", &m.timestepMultiplier, 1.0).range(1e-5, 1e37, 1.0);
        // The default 0.0 lies below the lower bound of 1e-5, and the third argument is 0.0 too.
        // Zero is therefore a value to expect in this field, although the range itself starts
        // above it.
        b.df("Transport Step Size", &m.transportStepSize, 0.0).range(1e-5, 1e37, 0.0);
        b.i("Max Number Transport Steps", &m.maxTransportSteps, 1000).atLeast(1, 1000);
        b.section("MODFLOW block centered flow package");
        b.i("Transient/Steady State", &m.transientSteadyState, 0).range(0, 1, 0);
        // The same pair of keys as in cellByCell, written out because this section has other keys
        // before and after them. A change to their names or defaults in the helper has to be
        // repeated here and in the stream section.
        b.i("Cell by Cell Flow Option", &m.bcf.cellByCellOption, 0);
        b.i("File Unit Number", &m.bcf.fileUnit, 40);
        // Differs from the -999 of "No Flow Head", so with default settings dry cells and no-flow
        // cells can be told apart in a head array.
        b.f("Dry Cell Head", &m.dryCellHead, -888.0);
        b.b("Allow Wetting", &m.allowWetting, 0);
        b.d("WettingFactor", &m.wettingFactor, 1.0);
        // The second argument of atLeast is 0 while the default is 1. In the other limited keys of
        // this block the two agree, so do not derive one from the other.
        b.i("Wetting Iteration Interval", &m.wettingIterationInterval, 1).atLeast(0, 0);
        b.i("Wetting Equation", &m.wettingEquation, 0).range(0, 1, 0);
        b.i("Integer Output Format", &m.integerOutputFormat, 0);
        b.i("Float Output Format", &m.floatOutputFormat, 0);
        cellByCell(b, "MODFLOW river package", m.river);
        b.section("MODFLOW stream package");
        // This key and the next come before the cell by cell pair, and the out of reach pair
        // follows it, which is why the section does not go through cellByCell.
        b.i("Compute Stage", &m.streamComputeStage, 1);
        b.d("Stage Constant", &m.streamStageConstant, 1.486);
        b.i("Cell by Cell Flow Option", &m.stream.cellByCellOption, 0);
        b.i("File Unit Number", &m.stream.fileUnit, 40);
        b.i("Out of Reach Flow Option", &m.streamOutOfReachOption, 1);
        // Out of reach flow has its own unit, 50 by default, apart from the 40 used for the cell
        // by cell flow.
        b.i("Out of Reach File Unit Number", &m.streamOutOfReachUnit, 50);
        cellByCell(b, "MODFLOW drain package", m.drain);
        cellByCell(b, "MODFLOW general head boundary package", m.generalHead);
        cellByCell(b, "MODFLOW well package", m.well);
        b.section("MODFLOW recharge package");
        b.i("Recharge Option", &m.rechargeOption, 1);
        // Recharge and evapotranspiration use a yes/no switch for saving in place of the numeric
        // cell by cell option, so they do not fit MfCellByCell and have fields of their own.
        b.b("Save To File", &m.rechargeSaveToFile, 1);
        b.i("File Unit Number", &m.rechargeFileUnit, 40);
        b.section("MODFLOW evapotranspiration package");
        b.i("Evapotranspiration Option", &m.etOption, 1);
        b.b("Save To File", &m.etSaveToFile, 1);
        b.i("File Unit Number", &m.etFileUnit, 40);
        // The three solver sections all keep their values side by side; no key in them says which
        // solver is used. Similar keys differ in spelling between sections, such as "Print-Out
        // Interval" here and "Print-out Interval" below, and must keep their own form.
        b.section("MODFLOW SIP Package");
        b.i("Max. Iterations per Time Step", &m.sipMaxIterations, 50);
        b.i("Number Of Iteration Parameters", &m.sipIterationParameters, 5);
        b.d("Acceleration Parameter", &m.sipAcceleration, 1.0);
        b.d("Head Change Criteria For Convergence", &m.sipHeadChange, 0.001);
        b.i("Print-Out Interval", &m.sipPrintoutInterval, 0);
        // This key holds the choice of how the seed is obtained, not the seed. The seed value
        // itself is the next key.
        b.i("Iteration Parameter Seed", &m.sipSeedOption, 1);
        b.d("User Entered Seed", &m.sipUserSeed, 0.0);
        b.section("MODFLOW PCG2 Package");
        // Inner iterations are counted within each outer one, so the defaults allow at most 25
        // times 50, or 1250, inner iterations in one solution.
        b.i("Maximum Outer Iterations", &m.pcgMaxOuter, 25);
        b.i("Maximum Inner Iterations", &m.pcgMaxInner, 50);
        b.i("Matrix Preconditioning Method", &m.pcgPreconditioning, 1);
        b.d("Relaxation Parameter", &m.pcgRelaxation, 1.0);
        b.i("Use Same Decomp. For Mult. Calls.", &m.pcgSameDecomposition, 0);
        b.i("Eigenvalue Option", &m.pcgEigenvalueOption, 0);
        // The default 0.01 is ten times the 0.001 used by SIP and SSOR, so the solvers do not stop
        // at the same head change.
        b.d("Head Change Criterion For Convergence", &m.pcgHeadChange, 0.01);
        b.d("Residual Criterion For Convergence", &m.pcgResidual, 0.01);
        b.i("Print-out Interval", &m.pcgPrintoutInterval, 0);
        b.i("Solver Printing Controls", &m.pcgPrintingControls, 0);
        b.section("MODFLOW SSOR Package");
        b.i("Maximum Iterations per Time Step", &m.ssorMaxIterations, 50);
        b.d("Acceleration Parameter", &m.ssorAcceleration, 1.0);
        b.d("Head Change Criteria For Convergence", &m.ssorHeadChange, 0.001);
        b.i("Print-out Interval", &m.ssorPrintoutInterval, 0);
        b.section("MODFLOW output control");
        // Heads go to unit 30 and drawdowns to 35 by default, clear of the 40 and 50 used by the
        // flow packages above.
        b.i("Head File Unit Number", &m.headFileUnit, 30);
        b.i("Head Format", &m.headFormat, 0);
        b.i("Drawdown File Unit Number", &m.drawdownFileUnit, 35);
        b.i("Drawdown Format", &m.drawdownFormat, 0);
        return bl;
    }();
    return block;
}
